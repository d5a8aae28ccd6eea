// Saves whose temporary or backup name is blocked by something the process cannot replace. Modes
// and owners only block a user without privileges, so each case runs in a child that drops them
// (as root: to nobody) on a folder of its own.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "support/ScratchDir.h"

namespace stage {
namespace {

using testing::ScratchDir;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

int logLinesWith(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::lines()) n += line.find(text) != std::string::npos;
    return n;
}

// Runs check in a child without privileges that owns dir; returns what it reported ("" when all
// held).
std::string unprivileged(const std::string& dir, const std::function<std::string()>& check) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const bool root = ::geteuid() == 0;
    if (root && ::chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot hand the folder to nobody";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(3);
        Log::setEcho(false);
        Log::clear();
        std::string report = check();
        [[maybe_unused]] ssize_t n = ::write(out[1], report.data(), report.size());
        ::_exit(report.empty() ? 0 : 1);
    }
    ::close(out[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "cannot drop privileges";
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && report.empty())) return "the child died";
    return report;
}

std::string expectGems(const std::string& path, int want, const char* what) {
    const int got = UserDefault(path).getIntegerForKey("UserStone");
    return got == want
               ? ""
               : std::string(what) + " holds " + std::to_string(got) + ", not " + std::to_string(want);
}

struct Blocker {
    const char* what;
    const char* suffix;  // after the store's name
    bool needsRoot;      // another owner's file can only be planted by root
    std::function<void(const std::string&)> plant;
};

void fileWithMode(const std::string& path, mode_t mode) {
    std::ofstream(path) << "not ours";
    ::chmod(path.c_str(), mode);
}

const Blocker kBlockers[] = {
    {"a mode 000 temporary", ".tmp", false, [](const std::string& p) { fileWithMode(p, 0); }},
    {"another owner's temporary", ".tmp", true, [](const std::string& p) { fileWithMode(p, 0644); }},
    {"a folder as temporary", ".tmp", false, [](const std::string& p) { fs::create_directories(p + "/in"); }},
    {"a link as temporary", ".tmp", false,
     [](const std::string& p) { fs::create_symlink(fs::path(p).parent_path() / "elsewhere", p); }},
    {"a mode 000 backup", ".bak", false, [](const std::string& p) { fileWithMode(p, 0); }},
    {"another owner's backup", ".bak", true, [](const std::string& p) { fileWithMode(p, 0600); }},
    {"a folder as backup", ".bak", false, [](const std::string& p) { fs::create_directories(p + "/in"); }},
};

// The save goes through, keeps the player's last state in the store and a good backup, and says
// what was in the way at most once however often it saves.
TEST(BlockedNamesTest, ASaveGoesThroughWhateverBlocksItsTemporaryOrBackupName) {
    for (const Blocker& b : kBlockers) {
        SCOPED_TRACE(b.what);
        if (b.needsRoot && ::geteuid() != 0) continue;  // no other owner to plant as
        ScratchDir dir;
        const std::string file = dir / UserDefault::kFileName;
        {
            UserDefault store(file);
            for (int gems : {1, 2}) {
                store.setIntegerForKey("UserStone", gems);
                ASSERT_TRUE(store.flush());
            }
            store.waitForSyncs();
        }
        if (::geteuid() == 0)
            for (const auto& e : fs::directory_iterator(dir.path()))
                ::chown(e.path().c_str(), kNobody, kNobody);
        fs::remove_all(file + b.suffix);
        b.plant(file + b.suffix);
        const std::string report = unprivileged(dir.path(), [&]() -> std::string {
            UserDefault store(file);
            for (int gems : {3, 4, 5}) {
                store.setIntegerForKey("UserStone", gems);
                if (!store.flush())
                    return "flush of " + std::to_string(gems) + " failed: " + Log::lines().back();
            }
            store.waitForSyncs();
            if (fs::exists(dir / "elsewhere")) return "wrote through the link";
            if (std::string bad = expectGems(file, 5, "the store"); !bad.empty()) return bad;
            const int got = UserDefault(store.backupPath()).getIntegerForKey("UserStone");
            if (got < 2 || got > 4) return "the backup holds " + std::to_string(got);
            int said = 0;
            for (const auto& line : Log::lines()) said += line.find(b.suffix) != std::string::npos;
            if (said > 1) return "said " + std::to_string(said) + " times: " + Log::lines().back();
            return "";
        });
        EXPECT_EQ(report, "");
    }
}

// The file alone, without the journal beside it.
int gemsInFile(const std::string& path) {
    std::optional<ValueMap> values = plist::read(testing::readFile(path));
    return values ? (*values)["UserStone"].asInt() : -1;
}

// A folder that cannot be written still takes saves in the journal, whose file is there: a kill
// keeps them, the failed fold is logged once, and the file catches up once the folder can be written.
TEST(BlockedNamesTest, AReadOnlyFolderKeepsSavesInTheJournalUntilItCanBeWrittenAgain) {
    ScratchDir dir;
    const std::string file = dir / UserDefault::kFileName;
    const std::string report = unprivileged(dir.path(), [&]() -> std::string {
        UserDefault store(file);
        store.setIntegerForKey("UserStone", 7);
        if (!store.flush()) return "the first flush failed";
        store.waitForSyncs();
        ::chmod(dir.path().c_str(), 0555);
        for (int gems : {8, 9, 10}) {
            store.setIntegerForKey("UserStone", gems);
            if (!store.flush()) return "a save into the journal failed: " + Log::lines().back();
        }
        store.waitForSyncs();
        if (logLinesWith("cannot write the journal's changes") != 1)
            return "logged the fold's failure " + std::to_string(logLinesWith("journal's changes")) +
                   " times";
        if (gemsInFile(file) != 7) return "the file changed in a read-only folder";
        if (std::string bad = expectGems(file, 10, "the store read again"); !bad.empty()) return bad;
        ::chmod(dir.path().c_str(), 0755);
        store.setIntegerForKey("UserStone", 11);
        if (!store.flush()) return "the save after the folder came back failed";
        store.waitForSyncs();
        if (gemsInFile(file) != 11) return "the file did not catch up: " + std::to_string(gemsInFile(file));
        if (fs::file_size(store.journalPath()) != 0) return "the journal was not emptied";
        return "";
    });
    EXPECT_EQ(report, "");
}

// Where neither the journal nor the folder can be written, every save fails; the first failure is
// logged once, the files keep the last good state, and the save goes through on its own once they
// can be written.
TEST(BlockedNamesTest, ASaveThatCannotBeMadeIsLoggedOnceKeepsTheLastGoodFileAndIsRetried) {
    ScratchDir dir;
    const std::string file = dir / UserDefault::kFileName;
    const std::string report = unprivileged(dir.path(), [&]() -> std::string {
        {
            UserDefault store(file);
            store.setIntegerForKey("UserStone", 7);
            if (!store.flush()) return "the first flush failed";
        }
        const std::string journal = file + ".journal";
        ::chmod(journal.c_str(), 0444);
        ::chmod(dir.path().c_str(), 0555);
        UserDefault store(file);
        for (int gems : {8, 9, 10}) {
            store.setIntegerForKey("UserStone", gems);
            if (store.flush()) return "a flush into a read-only folder said it saved";
        }
        store.retryUnsaved(100);
        if (logLinesWith("cannot save") != 1)
            return "logged " + std::to_string(logLinesWith("cannot save")) + " times";
        if (std::string bad = expectGems(file, 7, "the store while blocked"); !bad.empty()) return bad;
        if (!store.hasUnsavedChanges()) return "forgot that it is unsaved";
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(journal.c_str(), 0644);
        store.retryUnsaved(101);  // too soon after the last try
        if (std::string bad = expectGems(file, 7, "the store a second after"); !bad.empty()) return bad;
        store.retryUnsaved(103);
        store.waitForSyncs();
        if (store.hasUnsavedChanges()) return "the retry did not save";
        if (logLinesWith("saved again") != 1) return "no word that it saved again";
        return expectGems(file, 10, "the store after the retry");
    });
    EXPECT_EQ(report, "");
}

// No writer of the engine writes through a link planted at any name it uses: the file the link
// names keeps its bytes (or is never made), and the writer's own file is a regular file of its own.
TEST(BlockedNamesTest, NoWriterFollowsALinkPlantedAtAnyOfItsNames) {
    struct Writer {
        const char* what;
        const char* file;
        std::vector<const char*> names;  // suffixes of the names it writes, renames or removes
        std::function<bool(const std::string& dir, const std::string& file)> write;
    };
    const Writer writers[] = {
        {"the settings store",
         UserDefault::kFileName,
         {"", ".tmp", ".bak", ".bak.old"},
         [](const std::string&, const std::string& file) {
             UserDefault store(file);
             bool ok = true;
             for (int gems : {1, 2, 3}) {
                 store.setIntegerForKey("UserStone", gems);
                 ok = store.flush() && ok;
             }
             store.waitForSyncs();
             return ok && UserDefault(file).getIntegerForKey("UserStone") == 3;
         }},
        {"a file of the game (the saved board)",
         "popData.plist",
         {"", ".tmp"},
         [](const std::string& dir, const std::string& file) {
             FileUtils files;
             files.setWritablePath(dir);
             return files.writeValueMapToFile({{"isCanContinue", true}}, file) &&
                    files.getValueMapFromFile(file).count("isCanContinue") == 1;
         }},
    };
    for (const Writer& w : writers) {
        for (const char* suffix : w.names) {
            for (bool dangling : {false, true}) {
                SCOPED_TRACE(std::string(w.what) + ", a link at " + w.file + suffix +
                             (dangling ? " (dangling)" : ""));
                ScratchDir dir, elsewhere;
                const std::string target = elsewhere / "precious";
                if (!dangling) std::ofstream(target) << "keep me";
                const std::string file = dir / w.file;
                fs::create_symlink(target, file + suffix);
                Log::setEcho(false);
                EXPECT_TRUE(w.write(dir.path(), file));
                Log::setEcho(true);
                if (dangling) {
                    EXPECT_FALSE(fs::exists(target)) << "created through the link";
                } else {
                    std::ifstream in(target);
                    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
                }
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            }
        }
    }
}

}  // namespace
}  // namespace stage
