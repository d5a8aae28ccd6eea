// A table of damaged data folders: each starts the game, says so in the log, and keeps every value the
// store or its backup still held.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunDriver.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kStore = "UserDefault.plist";

// The folder the played and damaged folders are made in; it goes when the run ends.
fs::path scratchRoot() {
    static const stage::testing::ScratchDir root;
    return root.path();
}

// A missing or unopenable file gives an empty string, not an error, and gemsIn then finds no count
// in it.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Searches the raw text, so the rest of the document need not be well formed. A key that is
// missing or holds another kind than an integer gives nullopt. The text is held in a named
// variable because the match points into it.
std::optional<int> gemsIn(const fs::path& plist) {
    std::smatch m;
    const std::string text = readText(plist);
    static const std::regex gems("<key>UserStone</key>\\s*<integer>(-?[0-9]+)</integer>");
    if (!std::regex_search(text, m, gems)) return std::nullopt;
    return std::stoi(m[1]);
}

struct DriverRun {
    int status = -1;
    std::vector<json> dumps;
    std::string err;
    std::string log;  // every engine log line of every dump
};

// Sends the whole script, closes the input, then reads one JSON dump per line until an empty line
// comes back. The date is fixed, so a launch on a copy of the played folder counts as a later
// launch on the same day. A line that is not JSON makes json::parse throw, which fails the test.
DriverRun runDriver(const fs::path& data, const std::string& script) {
    testing_driver::DriverProcess p({"--data", data.string(), "--date", "20261224", "--seed", "5", "-"});
    p.write(script);
    p.closeInput();
    DriverRun r;
    for (;;) {
        std::string line = p.readLine(20000);
        if (line.empty()) break;
        r.dumps.push_back(json::parse(line));
        for (const auto& l : r.dumps.back()["log"]) r.log += l.get<std::string>() + "\n";
    }
    r.status = p.wait();
    r.err = p.errors();
    return r;
}

constexpr const char* kToModeChoice = "wait 1\ntap-name Button_start\nwait 1\ndump\n";
// Then a purchase, which writes the store.
constexpr const char* kAndBuy = "tap-name Button_shop\nwait 1\ntap-name Button_2Y\nwait 0.5\ndump\n";

// A folder played on: two purchases, so that the store and its backup hold different gem counts.
const fs::path& playedFolder() {
    // Played once per process, however many rows copy the result. The check inside is an EXPECT
    // because ASSERT returns void, which a lambda that returns a path cannot do.
    static const fs::path folder = [] {
        fs::path dir = scratchRoot() / "played";
        DriverRun r = runDriver(
            dir,
            "wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n"
            "tap-name Button_shop\nwait 1\ntap-name Button_2Y\nwait 0.5\ntap-name Button_6Y\n"
            "wait 0.5\ndump\n");
        EXPECT_EQ(r.status, 0) << r.err;
        // The teardown's flush leaves the backup equal to the store; one generation back it held the
        // gems before the second purchase.
        const fs::path store = dir / kStore;
        // 66 is the 36 gems of a first run plus the 30 of the first purchase. The rest of the text
        // is copied as it is, so the backup stays a whole document that differs from the store in
        // its gem count alone.
        const std::string older = std::regex_replace(
            readText(store), std::regex("<key>UserStone</key>(\\s*)<integer>[0-9]+</integer>"),
            "<key>UserStone</key>$1<integer>66</integer>");
        writeText(dir / (std::string(kStore) + ".bak"), older);
        return dir;
    }();
    return folder;
}

struct Row {
    // Also the name of the scratch folder and of the test, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Damages the folder; returns false to skip the row (with the reason in why).
    std::function<bool(const fs::path& data, std::string& why)> damage;
    // Whose gem count the first dump must show: the undamaged store's, the backup's, or the 36
    // gems of a fresh start.
    enum class Keeps { Store, Backup, FirstRun } keeps;
    const char* logSays;  // nullptr: nothing to report
    bool saves = true;    // whether a purchase can reach the disk
};

// GoogleTest finds this through the namespace of Row, so it has to stay beside the type. It prints
// the row's name where the raw bytes of the struct would appear otherwise.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The store goes first because mkfifo and create_symlink fail on a name that is already taken.
bool replaceStore(const fs::path& data, const std::function<void(const fs::path&)>& make) {
    fs::remove(data / kStore);
    make(data / kStore);
    return true;
}

// The text must contain the closing plist tag, since the positions are counted from it. A fixed
// seed damages the same text the same way on each run.
std::string flipBits(std::string text, unsigned seed) {
    // Flips bits in the closing tags, where any flip breaks the document.
    std::mt19937 rng(seed);
    const size_t at = text.rfind("</plist>");
    for (int i = 0; i < 3; ++i) {
        // Offsets 2 to 6 are the letters of "plist" after the "</". Only bits 0 to 6 are flipped,
        // so the byte stays in the ASCII range and the damage is to the tag, not to the encoding.
        size_t pos = at + 2 + rng() % 5;
        text[pos] = static_cast<char>(text[pos] ^ (1 << (rng() % 7)));
    }
    return text;
}

// Each level opens and closes properly, so depth is the only unusual thing about the document. A
// level takes 18 characters to open and 7 to close, which makes about 2.5 million for a depth of
// 100000.
std::string deepNesting(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (int i = 0; i < depth; ++i) text += "<key>a</key><dict>";
    for (int i = 0; i < depth; ++i) text += "</dict>";
    return text + "</dict></plist>";
}

// Mounts a small memory file system over data with a copy of what it held; false when mounting is
// not permitted here.
bool mountSmall(const fs::path& data, const char* options, std::string& why) {
    // The original content moves to a sibling folder, because a mount over data would hide it and
    // leave nothing to copy from.
    fs::path keep = data.string() + ".keep";
    fs::rename(data, keep);
    fs::create_directories(data);
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, options) != 0) {
        // The reason is built before the clean-up, whose own system calls may overwrite errno. The
        // folder is then put back as it was, so a skipped row leaves no half-made state.
        why = std::string("cannot mount a small file system here: ") + std::strerror(errno);
        fs::remove(data);
        fs::rename(keep, data);
        return false;
    }
    for (const auto& e : fs::directory_iterator(keep)) fs::copy(e.path(), data / e.path().filename());
    return true;
}

// Each row damages its own copy of the played folder. The text in logSays is a fragment searched
// for in the joined log, so rewording the game's message breaks the row.
const Row kRows[] = {
    {"StoreIsAPipe",
     [](const fs::path& d, std::string&) {
         // Opening a pipe for reading normally blocks until a writer appears, so a game that
         // simply opened its store would hang here.
         return replaceStore(d, [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); });
     },
     Row::Keeps::Backup, "not a regular file"},
    {"StoreIsALinkToDevZero",
     [](const fs::path& d, std::string&) {
         // A read of /dev/zero has no end, so reading until end of file would not finish. The link
         // has to be recognised by what it leads to.
         return replaceStore(d, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); });
     },
     Row::Keeps::Backup, "not a regular file"},
    {"StoreIsHuge",
     [](const fs::path& d, std::string&) {
         return replaceStore(d, [](const fs::path& p) {
             writeText(p, "<?xml");
             // Grows the file to 268435456 bytes (256 MiB) by size alone; the added part reads as
             // zeros. The opening characters still look like XML.
             fs::resize_file(p, 256u << 20);
         });
     },
     Row::Keeps::Backup, "is larger than"},
    {"StoreIsTruncated",
     [](const fs::path& d, std::string&) {
         std::string text = readText(d / kStore);
         writeText(d / kStore, text.substr(0, text.size() / 2));
         return true;
     },
     Row::Keeps::Backup, "kept it as"},
    {"StoreIsEmpty",
     [](const fs::path& d, std::string&) {
         writeText(d / kStore, "");
         return true;
     },
     Row::Keeps::Backup, "kept it as"},
    {"StoreIsRandomBytes",
     [](const fs::path& d, std::string&) {
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeText(d / kStore, bytes);
         return true;
     },
     Row::Keeps::Backup, "kept it as"},
    {"StoreHasFlippedBits",
     [](const fs::path& d, std::string&) {
         writeText(d / kStore, flipBits(readText(d / kStore), 11));
         return true;
     },
     Row::Keeps::Backup, "kept it as"},
    {"StoreIsAnArray",
     [](const fs::path& d, std::string&) {
         // Well-formed XML with an array at the top where the settings need a dictionary, so a
         // parser that checks syntax alone would accept it.
         writeText(
             d / kStore,
             "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>");
         return true;
     },
     Row::Keeps::Backup, "kept it as"},
    {"StoreHoldsWrongKinds",
     [](const fs::path& d, std::string&) {
         std::string text = readText(d / kStore);
         // The document stays valid and just the gem count changes its kind, so this value has to
         // come from the backup although the store can be read.
         text = std::regex_replace(text, std::regex("<key>UserStone</key>\\s*<integer>[0-9]+</integer>"),
                                   "<key>UserStone</key><string>many</string>");
         writeText(d / kStore, text);
         return true;
     },
     Row::Keeps::Backup, "from the backup"},
    {"StoreLostItsDayKey",
     [](const fs::path& d, std::string&) {
         std::string text = readText(d / kStore);
         // The store keeps its own gem count while the log must still mention the backup: one
         // missing key must not cost the values that are present.
         text = std::regex_replace(text, std::regex("<key>LastLoadDay</key>\\s*<string>[0-9]*</string>"), "");
         writeText(d / kStore, text);
         return true;
     },
     Row::Keeps::Store, "from the backup"},
    {"StoreIsDeeplyNested",
     [](const fs::path& d, std::string&) {
         writeText(d / kStore, deepNesting(100000));
         return true;
     },
     Row::Keeps::Backup, "settings: "},
    {"StoreIsAFolder",
     [](const fs::path& d, std::string&) {
         // The inner folder makes it non-empty, so neither a plain rmdir nor a rename over it can
         // clear the way.
         return replaceStore(d, [](const fs::path& p) { fs::create_directories(p / "inside"); });
     },
     Row::Keeps::Backup, "is a folder"},
    {"BackupIsAFolder",
     [](const fs::path& d, std::string&) {
         fs::remove(d / (std::string(kStore) + ".bak"));
         fs::create_directories(d / (std::string(kStore) + ".bak") / "inside");
         return true;
     },
     Row::Keeps::Store, "blocked saving"},
    {"TemporaryIsAFolder",
     [](const fs::path& d, std::string&) {
         fs::create_directories(d / (std::string(kStore) + ".tmp") / "inside");
         return true;
     },
     Row::Keeps::Store, "blocked saving"},
    {"RetiredBackupIsAFolder",
     [](const fs::path& d, std::string&) {
         fs::create_directories(d / (std::string(kStore) + ".bak.old") / "inside");
         return true;
     },
     Row::Keeps::Store, "blocked saving"},
    {"PaymentIdIsAPipe",
     [](const fs::path& d, std::string&) {
         fs::remove(d / "sfunityoffline.id");
         // The result of mkfifo decides whether the row runs; on failure the test is skipped with
         // an empty reason.
         return ::mkfifo((d / "sfunityoffline.id").c_str(), 0644) == 0;
     },
     Row::Keeps::Store, "user id file"},
    {"SavedBoardIsAPipe",
     [](const fs::path& d, std::string&) { return ::mkfifo((d / "popData.plist").c_str(), 0644) == 0; },
     Row::Keeps::Store, nullptr},
    {"SoundSettingsLinkToDevZero",
     [](const fs::path& d, std::string&) {
         fs::create_symlink("/dev/zero", d / "musicComplte.plist");
         return true;
     },
     Row::Keeps::Store, nullptr},
    {"FolderIsMissing",
     [](const fs::path& d, std::string&) {
         fs::remove_all(d);
         return true;
     },
     Row::Keeps::FirstRun, nullptr},
    {"FolderIsAFile",
     [](const fs::path& d, std::string&) {
         fs::remove_all(d);
         // With a plain file at the folder's path nothing can be stored, so this row is both a
         // first run and one that cannot save, and the test makes no purchase.
         writeText(d, "not a folder");
         return true;
     },
     Row::Keeps::FirstRun, "is not a folder", false},
    {"FolderIsReadOnly",
     [](const fs::path& d, std::string& why) {
         if (::geteuid() != 0) return ::chmod(d.c_str(), 0555) == 0;
         // Permissions do not hold for root; a read-only mount does.
         if (!mountSmall(d, "size=1m", why)) return false;
         // The file system is mounted writable first so that the copy can be made, and turned
         // read-only afterwards. The remount changes the existing mount, so one unmount in
         // TearDown is enough.
         return ::mount("tmpfs", d.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
     },
     Row::Keeps::Store, "cannot save", false},
    {"DiskIsFull",
     [](const fs::path& d, std::string& why) {
         if (!mountSmall(d, "size=64k", why)) return false;
         std::ofstream fill(d / "filler", std::ios::binary);
         std::string block(4096, 'x');
         // The write itself is the loop's condition: 4096-byte blocks go in until the stream fails
         // for want of space. The played files were copied before this, so they are whole.
         while (fill.write(block.data(), block.size())) {
         }
         return true;
     },
     Row::Keeps::Store, "cannot save", false},
};

class DamagedFolder : public ::testing::TestWithParam<Row> {
  protected:
    // Runs after skipped and failed rows too, with the results ignored, since unmounting a folder
    // that is no mount point merely fails. The unmount comes first so that chmod reaches the
    // folder beneath. Write permission is restored because the files in a 0555 folder could not be
    // deleted with the scratch root.
    void TearDown() override {
        // Mounted rows leave their mount behind until now.
        ::umount2(data_.c_str(), MNT_DETACH);
        ::chmod(data_.c_str(), 0755);
    }
    fs::path data_;
};

TEST_P(DamagedFolder, TheGameStartsSaysSoAndKeepsWhatTheFilesStillHeld) {
    const Row& row = GetParam();
    const fs::path& played = playedFolder();
    ASSERT_TRUE(gemsIn(played / kStore) && gemsIn(played / (std::string(kStore) + ".bak")));
    const int storeGems = *gemsIn(played / kStore);
    const int backupGems = *gemsIn(played / (std::string(kStore) + ".bak"));
    // With equal counts a row could not tell whether the store or the backup was used.
    ASSERT_NE(storeGems, backupGems);

    data_ = scratchRoot() / row.name;
    fs::remove_all(data_);
    fs::copy(played, data_, fs::copy_options::recursive);
    std::string why;
    if (!row.damage(data_, why)) GTEST_SKIP() << why;

    // A first run opens the day's dialogs over the mode choice; a second launch on the same day goes
    // straight to it. Where nothing can be saved every launch is a first run: no purchase then.
    const bool firstRun = row.keeps == Row::Keeps::FirstRun;
    // False only for a first run that cannot save. A read-only or full disk still buys, because
    // there the played files let the launch go straight to the mode choice.
    const bool buys = !(firstRun && !row.saves);
    std::string script = kToModeChoice;
    // The restart part contains no dump, so a run that buys gives two dumps either way: the mode
    // choice and the state after the purchase.
    if (buys)
        script += std::string(firstRun ? "restart\nwait 1\ntap-name Button_start\nwait 1\n" : "") + kAndBuy;
    DriverRun r = runDriver(data_, script);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), buys ? 2u : 1u) << r.err;
    const json& dump = r.dumps[0];
    EXPECT_EQ(dump["scene"], "ChooseScene");
    const int expected = row.keeps == Row::Keeps::Store    ? storeGems
                         : row.keeps == Row::Keeps::Backup ? backupGems
                                                           : 36;
    EXPECT_EQ(dump["profile"]["UserStone"], expected);
    EXPECT_EQ(dump["game"]["money"], expected);
    if (row.logSays) {
        EXPECT_NE(r.log.find(row.logSays), std::string::npos) << r.log;
    }
    for (const char* kept : {"BoomPropNum", "ChangeOneColorPropNum", "ChangeAllColorPropNum"})
        EXPECT_EQ(dump["profile"][kept], 3) << kept;
    if (!buys) return;
    EXPECT_EQ(r.dumps[1]["profile"]["UserStone"], expected + 30) << "the purchase is granted";

    // The next launch finds the purchase on disk wherever the disk could take it.
    DriverRun again = runDriver(data_, kToModeChoice);
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(again.dumps.size(), 1u);
    // Where saving is impossible the purchase lived in memory alone, so the next launch shows the
    // old count again. With 66 gems in the backup, a row that recovers from it and can save shows
    // 96 here.
    EXPECT_EQ(again.dumps[0]["profile"]["UserStone"], row.saves ? expected + 30 : expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedFolder, ::testing::ValuesIn(kRows),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
