#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "support/ScratchDir.h"

namespace stage {
namespace {

using testing::ScratchDir;
namespace fs = std::filesystem;

bool logMentions(const std::string& text) {
    for (const auto& line : Log::lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> corruptCopies(const ScratchDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Flushes UserStone = older and then newer, so that the backup holds older and the store newer.
void writeTwoGenerations(const std::string& path, int older, int newer) {
    UserDefault store(path);
    store.setIntegerForKey("UserStone", older);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("UserStone", newer);
    ASSERT_TRUE(store.flush());
    store.waitForSyncs();
}

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override { Log::setEcho(true); }
    ScratchDir dir;
    std::string file = dir / UserDefault::kFileName;
};

TEST_F(UserDefaultTest, AbsentKeysReadTheirDefaults) {
    UserDefault store(file);
    EXPECT_EQ(store.getIntegerForKey("UserStone"), 0);
    EXPECT_FALSE(store.getBoolForKey("IsMarktoday"));
    EXPECT_EQ(store.getStringForKey("LastLoadDay"), "");
    EXPECT_EQ(store.getIntegerForKey("UserStone", 36), 36);
    EXPECT_FALSE(store.hasKey("UserStone"));
    EXPECT_TRUE(Log::lines().empty()) << "a first run is not worth a warning";
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReopen) {
    {
        UserDefault store(file);
        store.setIntegerForKey("UserStone", 36);
        store.setBoolForKey("IsBuyXinshou", true);
        store.setStringForKey("LastLoadDay", "20260105");
        store.setIntegerForKey("gone", 1);
        store.deleteValueForKey("gone");
        ASSERT_TRUE(store.flush());
    }
    UserDefault again(file);
    EXPECT_EQ(again.getIntegerForKey("UserStone"), 36);
    EXPECT_TRUE(again.getBoolForKey("IsBuyXinshou"));
    EXPECT_EQ(again.getStringForKey("LastLoadDay"), "20260105");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.values().size(), 3u);
}

TEST_F(UserDefaultTest, AKeyOfAnotherKindReadsTheDefaultAndSaysSo) {
    UserDefault store(file);
    store.setStringForKey("UserStone", "many");
    store.setIntegerForKey("IsMarktoday", 1);
    EXPECT_EQ(store.getIntegerForKey("UserStone", 5), 5);
    EXPECT_TRUE(logMentions("'UserStone' holds a string, not an integer"));
    EXPECT_FALSE(store.getBoolForKey("IsMarktoday"));
    EXPECT_TRUE(logMentions("'IsMarktoday' holds an integer, not a boolean"));
    EXPECT_EQ(store.getStringForKey("IsMarktoday", "d"), "d");
}

TEST_F(UserDefaultTest, FlushKeepsThePreviousFileAsBackup) {
    UserDefault store(file);
    store.setIntegerForKey("UserStone", 1);
    ASSERT_TRUE(store.flush());
    store.waitForSyncs();
    EXPECT_FALSE(fs::exists(store.backupPath())) << "nothing to back up on the first flush";
    store.setIntegerForKey("UserStone", 2);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("UserStone", 3);
    ASSERT_TRUE(store.flush());
    store.waitForSyncs();
    EXPECT_EQ(UserDefault(store.backupPath()).getIntegerForKey("UserStone"), 2);
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 3);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(UserDefaultTest, AnUnreadableStoreIsKeptAsideAndTheBackupIsUsed) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>UserStone</key><integer>9"},
        {"not XML", "\x00\x01garbage"},
        {"JSON", "{\"UserStone\": 9}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        std::string path = d / "settings.plist";
        writeTwoGenerations(path, 40, 41);
        d.write("settings.plist", c.text);
        Log::clear();
        UserDefault store(path);
        EXPECT_EQ(store.getIntegerForKey("UserStone"), 40) << "the last good copy";
        ASSERT_EQ(corruptCopies(d).size(), 1u);
        EXPECT_EQ(testing::readFile(d / corruptCopies(d)[0]), c.text) << "kept for inspection";
        EXPECT_TRUE(logMentions(path));
        EXPECT_TRUE(logMentions("using the last good copy"));
        // The game goes on: the next flush writes a good store again.
        store.setIntegerForKey("UserStone", 42);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(path).getIntegerForKey("UserStone"), 42);
    }
}

TEST_F(UserDefaultTest, ACorruptStoreWithoutBackupStartsEmpty) {
    dir.write(UserDefault::kFileName, "<plist><dict><key>UserStone");
    UserDefault store(file);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(corruptCopies(dir).size(), 1u);
    EXPECT_TRUE(logMentions("starting with an empty store"));
}

TEST_F(UserDefaultTest, ACorruptStoreAndBackupAreBothKeptAside) {
    dir.write(UserDefault::kFileName, "junk");
    dir.write(std::string(UserDefault::kFileName) + ".bak", "more junk");
    UserDefault store(file);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(corruptCopies(dir).size(), 2u);
}

TEST_F(UserDefaultTest, RepeatedCorruptionGetsDistinctNames) {
    for (int i = 0; i < 3; ++i) {
        dir.write(UserDefault::kFileName, "junk " + std::to_string(i));
        UserDefault store(file);
    }
    EXPECT_EQ(corruptCopies(dir).size(), 3u);
}

TEST_F(UserDefaultTest, AStoreThatIsAFolderIsMovedAsideAndTheGameStarts) {
    fs::create_directories(file);
    UserDefault store(file);
    EXPECT_TRUE(store.values().empty());
    store.setBoolForKey("IsBuyChaozi", true);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(UserDefault(file).getBoolForKey("IsBuyChaozi"));
}

// What stands in the store's place when it is not a file at all: none of it may stall or bloat the
// launch, and each is moved aside like a corrupt file.
TEST_F(UserDefaultTest, SomethingThatIsNotASmallFileInTheStoresPlaceIsMovedAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder"},
        {"a huge file",
         [](const std::string& p) {
             std::ofstream{p};
             fs::resize_file(p, 64u << 20);
         },
         "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        std::string path = d / "settings.plist";
        writeTwoGenerations(path, 40, 41);
        fs::remove(path);
        c.make(path);
        Log::clear();
        UserDefault store(path);
        EXPECT_EQ(store.getIntegerForKey("UserStone"), 40) << "the last good copy";
        EXPECT_EQ(corruptCopies(d).size(), 1u);
        EXPECT_TRUE(logMentions(c.says));
        store.setIntegerForKey("UserStone", 41);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(path).getIntegerForKey("UserStone"), 41);
    }
}

// A folder or pipe named like the temporary or backup file would make every flush fail; a folder
// under the retired backup's name would make every flush replace the backup on the spot.
TEST_F(UserDefaultTest, AFlushMovesBlockersOfItsTemporaryAndBackupFilesAside) {
    for (const char* suffix : {".tmp", ".bak", ".bak.old"}) {
        for (bool pipe : {false, true}) {
            // A pipe under the retired backup's name is simply renamed over.
            if (pipe && std::string(suffix) == ".bak.old") continue;
            SCOPED_TRACE(std::string(suffix) + (pipe ? " pipe" : " folder"));
            ScratchDir d;
            std::string path = d / "settings.plist";
            UserDefault store(path);
            store.setIntegerForKey("UserStone", 1);
            ASSERT_TRUE(store.flush());
            store.waitForSyncs();
            std::string blocker = path + suffix;
            if (pipe)
                ASSERT_EQ(::mkfifo(blocker.c_str(), 0644), 0);
            else
                fs::create_directories(blocker + "/inside");
            Log::clear();
            store.setIntegerForKey("UserStone", 2);
            ASSERT_TRUE(store.flush());
            store.setIntegerForKey("UserStone", 3);
            ASSERT_TRUE(store.flush());
            store.waitForSyncs();
            EXPECT_EQ(UserDefault(path).getIntegerForKey("UserStone"), 3);
            EXPECT_EQ(UserDefault(store.backupPath()).getIntegerForKey("UserStone"), 2);
            EXPECT_EQ(corruptCopies(d).size(), 1u);
            EXPECT_TRUE(logMentions("blocked saving"));
        }
    }
}

// A flush renames the store to its backup and then the new file in; a kill between the two leaves
// only the backup, which holds the last finished write. That is an interrupted save, not damage.
TEST_F(UserDefaultTest, AStoreCutBetweenItsRenamesIsReadFromTheBackupAsAnInterruptedSave) {
    writeTwoGenerations(file, 7, 8);
    fs::rename(file, file + ".bak");
    Log::clear();
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 8) << "the last finished write";
    EXPECT_TRUE(logMentions("a save was cut short"));
    EXPECT_FALSE(logMentions("last good copy")) << "nothing was damaged";
    EXPECT_TRUE(corruptCopies(dir).empty());
}

// Every state the writer flushes has all its keys equal to its generation, so a torn file (some keys
// from one flush, some from another) or a half-written one cannot pass for a good state.
// Flushes ever newer states and reports each finished flush with one byte on done.
void writeStatesForever(const std::string& path, int generation, int done) {
    Log::setEcho(false);
    UserDefault store(path);
    for (;; ++generation) {
        for (int k = 0; k < 20; ++k) store.setIntegerForKey("key" + std::to_string(k), generation);
        store.setStringForKey("text", std::string(static_cast<size_t>(generation % 300), 'x'));
        store.setIntegerForKey("generation", generation);
        store.flush();
        char one = 1;
        if (::write(done, &one, 1) != 1) ::_exit(1);
    }
}

TEST_F(UserDefaultTest, KillingTheWriterAtAnyMomentLeavesAWholeOldOrNewState) {
    std::mt19937 rng(20260105);
    std::uniform_int_distribution<int> flushes(0, 2);   // finished flushes to wait for
    std::uniform_int_distribution<int> pause(0, 2000);  // then microseconds until the kill
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 300; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            writeStatesForever(file, last + 1, done[1]);
            ::_exit(0);
        }
        ::close(done[1]);
        // Waiting for whole flushes first keeps the writer making progress however loaded the
        // machine is; the pause then lands the kill at a random moment of the next one.
        const int wanted = flushes(rng);
        for (int i = 0; i < wanted; ++i) {
            char one;
            ASSERT_EQ(::read(done[0], &one, 1), 1) << "the writer died early";
        }
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        ::close(done[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        UserDefault store(file);
        ASSERT_TRUE(corruptCopies(dir).empty()) << "round " << round << ": " << Log::lines().back();
        int generation = store.getIntegerForKey("generation");
        ASSERT_GE(generation, last) << "a reload went back in time";
        if (generation == 0) {
            ASSERT_EQ(wanted, 0) << "round " << round << ": a finished flush was lost";
            ASSERT_TRUE(store.values().empty()) << "round " << round;
            continue;
        }
        for (int k = 0; k < 20; ++k)
            ASSERT_EQ(store.getIntegerForKey("key" + std::to_string(k)), generation) << "round " << round;
        ASSERT_EQ(store.getStringForKey("text").size(), static_cast<size_t>(generation % 300));
        // A flush that returned is kept, though its file may not be written yet.
        ASSERT_GE(generation, last + wanted) << "round " << round << ": a finished flush was lost";
        advanced += generation > last;
        last = generation;
    }
    EXPECT_GT(advanced, 10) << "the writer should get some flushes done between kills";
}

// Each flush is read again when it returns; the folds and syncs that follow on the background writer
// leave nothing behind. (A reader that opens the store while the writer is between its renames may
// say so; it still reads the journal's state.)
TEST_F(UserDefaultTest, EachFlushIsInPlaceWhenItReturnsAndTheSyncsFollow) {
    {
        UserDefault store(file);
        for (int gems = 1; gems <= 40; ++gems) {
            store.setIntegerForKey("UserStone", gems);
            ASSERT_TRUE(store.flush());
            ASSERT_EQ(UserDefault(file).getIntegerForKey("UserStone"), gems) << "flush " << gems;
        }
        store.waitForSyncs();
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        Log::clear();
        store.setIntegerForKey("UserStone", 41);
        ASSERT_TRUE(store.flush());
    }  // the store goes with a sync still queued
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 41);
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().back();
}

// Renaming the backup onto a retired file the writer has not removed yet would free that file's blocks
// inside the flush; the flush takes another name, and every retired file goes in the end, also those
// a killed process left.
TEST_F(UserDefaultTest, AFlushNeverRetiresOntoAnOldBackupAndTheOldOnesAreRemovedLater) {
    auto retired = [this] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".bak.old") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    };
    const std::string lagging = file + ".bak.old";
    {
        UserDefault store(file);
        store.setIntegerForKey("UserStone", 1);
        ASSERT_TRUE(store.flush());
        ASSERT_TRUE(store.flush());
        store.waitForSyncs();
        ASSERT_TRUE(retired().empty());
        // A retired backup still waiting for its removal, as a killed process leaves it.
        dir.write(std::string(UserDefault::kFileName) + ".bak.old", "not removed yet");
        for (int gems = 2; gems <= 5; ++gems) {
            store.setIntegerForKey("UserStone", gems);
            ASSERT_TRUE(store.flush());
        }
        store.waitForSyncs();
        EXPECT_EQ(testing::readFile(lagging), "not removed yet") << "renamed over inside a flush";
        EXPECT_EQ(retired(), std::vector<std::string>{std::string(UserDefault::kFileName) + ".bak.old"})
            << "the backups retired under other names are removed";
        EXPECT_EQ(UserDefault(store.backupPath()).getIntegerForKey("UserStone"), 4);
    }
    UserDefault next(file);
    EXPECT_EQ(next.getIntegerForKey("UserStone"), 5);
    ASSERT_TRUE(next.flush());
    next.waitForSyncs();
    EXPECT_TRUE(retired().empty()) << "the next session's first flush removes what was left";
}

// The file alone, without the journal beside it.
int gemsInFile(const std::string& path) {
    std::optional<ValueMap> values = plist::read(testing::readFile(path));
    return values ? (*values)["UserStone"].asInt() : -1;
}

// Runs save in a child whose engine is killed before its change number killAt.
void runKilledBefore(int killAt, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TILEPOP_KILL_AT_WRITE", std::to_string(killAt).c_str(), 1);
        ::close(STDERR_FILENO);
        Log::setEcho(false);
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save ran to its end";
}

// A save killed after its record and before the file was rewritten: the next launch reads the
// record; a record cut short at the end or damaged changes nothing, and saves after a cut are read.
TEST_F(UserDefaultTest, ASaveKilledBeforeTheFileIsRewrittenIsReadFromTheJournal) {
    {
        UserDefault store(file);
        store.setIntegerForKey("UserStone", 5);
        store.setBoolForKey("gone", true);
        ASSERT_TRUE(store.flush());
    }
    auto save = [&](int gems) {
        return [&, gems] {
            FileUtils files;
            files.setWritablePath(dir.path());
            UserDefault store(file, &files.writeGate());
            store.setIntegerForKey("UserStone", gems);
            store.setStringForKey("LastLoadDay", "20261226");
            store.deleteValueForKey("gone");
            store.flush();
            store.waitForSyncs();
        };
    };
    // Change 1 is the record's write, 2 the new file's creation.
    runKilledBefore(2, save(6));
    ASSERT_EQ(gemsInFile(file), 5) << "the file was rewritten";
    const std::string journal = testing::readFile(file + ".journal");
    {
        UserDefault store(file);
        EXPECT_EQ(store.getIntegerForKey("UserStone"), 6);
        EXPECT_EQ(store.getStringForKey("LastLoadDay"), "20261226");
        EXPECT_FALSE(store.hasKey("gone"));
    }
    std::string damaged = journal;
    damaged[damaged.size() / 2] ^= 0x20;
    dir.write(std::string(UserDefault::kFileName) + ".journal", damaged);
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 5) << "a damaged record was applied";

    dir.write(std::string(UserDefault::kFileName) + ".journal",
              journal + journal.substr(0, journal.size() / 2));
    Log::clear();
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 6);
    EXPECT_TRUE(logMentions("not a whole record; cut them off"));
    runKilledBefore(2, save(7));
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 7) << "a record after the cut was lost";
}

// After the writer has caught up, the file holds everything and the journal is empty.
TEST_F(UserDefaultTest, TheWriterFoldsTheJournalIntoTheFile) {
    UserDefault store(file);
    for (int gems = 1; gems <= 20; ++gems) {
        store.setIntegerForKey("UserStone", gems);
        ASSERT_TRUE(store.flush());
    }
    store.waitForSyncs();
    EXPECT_EQ(gemsInFile(file), 20);
    EXPECT_EQ(fs::file_size(store.journalPath()), 0u);
    EXPECT_EQ(UserDefault(store.backupPath()).getIntegerForKey("UserStone"), 19) << "the save before";
}

// Where the journal cannot be kept, each save replaces the file before it returns, as it says once.
TEST_F(UserDefaultTest, AFolderInTheJournalsPlaceMakesEachSaveReplaceTheFile) {
    fs::create_directories(file + ".journal/inside");
    UserDefault store(file);
    for (int gems = 1; gems <= 3; ++gems) {
        store.setIntegerForKey("UserStone", gems);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(gemsInFile(file), gems);
    }
    int said = 0;
    for (const auto& line : Log::lines())
        said += line.find("saving the whole file instead") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(fs::is_directory(file + ".journal/inside")) << "kept for a look";
}

// The store's writer and reader share one bound: whatever the reader accepts, the writer can write
// back within it, and what the writer writes is read again.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist version=\"1.0\"><dict>"
    "<key>UserStone</key><integer>206</integer>";
constexpr const char* kTail = "</dict></plist>";

// Store texts of n items, each written as tightly as the reader takes it, in shapes the writer
// spells out longer: bare elements, entities it must escape, deep nesting, bytes it replaces.
struct Shape {
    const char* what;
    std::function<std::string(size_t n)> body;
};

std::string repeat(size_t n, const std::string& piece) {
    std::string s;
    s.reserve(n * piece.size());
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
}

const Shape kShapes[] = {
    {"many bare keys",
     [](size_t n) {
         std::string s;
         for (size_t i = 0; i < n; ++i) {
             const std::string digits = std::to_string(i);
             s += "<key>" + std::string(7 - digits.size(), '0') + digits + "</key><true/>";
         }
         return s;
     }},
    {"ampersands in character data",
     [](size_t n) { return "<key>s</key><string><![CDATA[" + repeat(n, "&") + "]]></string>"; }},
    {"deep arrays",
     [](size_t n) {
         return "<key>a</key><array>" + repeat(n, repeat(98, "<array>") + repeat(98, "</array>")) +
                "</array>";
     }},
    {"broken bytes", [](size_t n) { return "<key>b</key><string>" + repeat(n, "\xff") + "</string>"; }},
};

// A store close to the bound, written more tightly than the writer writes, is read, saved and read
// again: the launch after the save does not start over.
TEST_F(UserDefaultTest, ANearlyFullTightlyWrittenStoreSurvivesBeingSavedAndRead) {
    std::string text = kHead;
    for (int i = 0; text.size() < 984'750 - 64; ++i)
        text += "<key>level" + std::to_string(i) +
                "</key><array><integer>1</integer><integer>2</integer></array>";
    text += kTail;
    ASSERT_LE(text.size(), UserDefault::kMaxBytes);
    dir.write(UserDefault::kFileName, text);
    ValueMap before;
    {
        UserDefault store(file);
        ASSERT_EQ(store.getIntegerForKey("UserStone"), 206)
            << (Log::lines().empty() ? "" : Log::lines().back());
        before = store.values();
        store.setIntegerForKey("UserStone", 236);
        ASSERT_TRUE(store.flush());
    }
    UserDefault again(file);
    EXPECT_EQ(again.getIntegerForKey("UserStone"), 236);
    EXPECT_EQ(again.values().size(), before.size());
    EXPECT_FALSE(logMentions("kept it as"));
}

// For each shape, the largest store the reader accepts is found; written back, it is read again.
TEST_F(UserDefaultTest, TheWritersOutputOfTheLargestAcceptedStoreIsReadBack) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        auto text = [&](size_t n) { return kHead + shape.body(n) + kTail; };
        auto accepted = [&](size_t n) {
            ScratchDir d;
            d.write(UserDefault::kFileName, text(n));
            return UserDefault(d / UserDefault::kFileName).getIntegerForKey("UserStone") == 206;
        };
        // The file and its written-back form both grow by a fixed amount an item, so the largest n
        // within the bound follows from two small ones.
        auto largestWithin = [](size_t at1, size_t at2) {
            const size_t perItem = at2 - at1;
            return (UserDefault::kMaxBytes - (at1 - perItem)) / perItem;
        };
        auto rewritten = [&](size_t n) { return plist::write(*plist::read(text(n))).size(); };
        const size_t largest = std::min(largestWithin(text(1).size(), text(2).size()),
                                        largestWithin(rewritten(1), rewritten(2)));
        ASSERT_TRUE(accepted(largest));
        ASSERT_FALSE(accepted(largest + 1));
        dir.write(UserDefault::kFileName, text(largest));
        std::string written;
        {
            UserDefault store(file);
            written = plist::write(store.values());
            ASSERT_TRUE(store.flush());
        }
        Log::clear();
        UserDefault again(file);
        EXPECT_EQ(plist::write(again.values()), written);
        EXPECT_EQ(again.getIntegerForKey("UserStone"), 206);
        EXPECT_FALSE(logMentions("kept it as")) << Log::lines().front();
    }
}

// A store the game grew past the bound is not written: the file keeps the last state that fits,
// and the log says so once.
TEST_F(UserDefaultTest, AStoreGrownPastTheBoundKeepsTheLastSavedFile) {
    UserDefault store(file);
    store.setIntegerForKey("UserStone", 5);
    ASSERT_TRUE(store.flush());
    store.setStringForKey("huge", std::string(UserDefault::kMaxBytes, 'x'));
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    int said = 0;
    for (const auto& line : Log::lines()) said += line.find("over the bound") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(UserDefault(file).getIntegerForKey("UserStone"), 5);
}

}  // namespace
}  // namespace stage
