/*
 * Exercises FileUtils on real files: finding assets by name, choosing the writable and user data
 * folders, and reading, replacing and removing files. Most tests build a small tree in a scratch
 * folder, point a FileUtils at it and compare the path or content that comes back. Where a refusal
 * or failure must also explain itself, the test searches the lines collected in Log. That log is
 * shared by the whole process, so tests that count lines clear it after their setup.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "support/ScratchDir.h"

namespace stage {
namespace {

using testing::ScratchDir;

// Matches a substring of any line logged since the last Log::clear(), so a line from an earlier
// step of the same test counts too.
bool logMentions(const std::string& text) {
    for (const auto& line : Log::lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Googletest builds a new fixture object for each test, so search paths, language and remembered
// lookups start fresh. Log is static and has to be cleared by hand.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::clear(); }
    ScratchDir dir;
    FileUtils files;
};

TEST_F(FileUtilsTest, FindsAssetsInTheSearchPathsInOrder) {
    std::string first = dir.write("a/pop/images/bg.png", "1");
    dir.write("b/pop/images/bg.png", "2");
    std::string onlyB = dir.write("b/Stop.csb", "{}");
    // One folder ends in a slash and one does not. The exact comparison for Stop.csb below also
    // fails if joining folder and name doubles the slash.
    files.setSearchPaths({dir / "a", dir / "b/"});
    EXPECT_EQ(files.fullPathForFilename("pop/images/bg.png"), first);
    EXPECT_EQ(files.fullPathForFilename("Stop.csb"), onlyB);
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_EQ(files.fullPathForFilename("pop/images"), "") << "a folder is not an asset";
    EXPECT_EQ(files.fullPathForFilename(first), first) << "absolute paths stand as they are";
    EXPECT_TRUE(files.isFileExist("Stop.csb"));
    EXPECT_EQ(files.getStringFromFile("Stop.csb"), "{}");
}

// Looks up one name again and again while the right answer changes. Each step would fail if a
// remembered path were returned without regard to what happened since: a folder added in front,
// the found file removed, then a better match written back.
TEST_F(FileUtilsTest, ARememberedAssetFollowsNewSearchPathsAndRemovedFiles) {
    std::string inB = dir.write("b/pop/images/red.png", "2");
    files.setSearchPaths({dir / "b"});
    ASSERT_EQ(files.fullPathForFilename("pop/images/red.png"), inB);
    std::string inA = dir.write("a/pop/images/red.png", "1");
    // With true the new folder goes ahead of b, so its copy must win although the one in b was
    // just found.
    files.addSearchPath(dir / "a", true);
    EXPECT_EQ(files.fullPathForFilename("pop/images/red.png"), inA);
    ASSERT_TRUE(files.removeFile(inA));
    EXPECT_EQ(files.fullPathForFilename("pop/images/red.png"), inB);
    // The last lookup settled on b, so creating the file in a has to displace that answer.
    ASSERT_TRUE(files.writeStringToFile("1", inA));
    EXPECT_EQ(files.fullPathForFilename("pop/images/red.png"), inA);
}

TEST_F(FileUtilsTest, TheLanguagesCopyOfAnAssetWinsAndAssetsWithoutWordsAreShared) {
    std::string chinese = dir.write("pack/lang/zh-CN/ui/btn_play.png", "zh");
    std::string english = dir.write("pack/lang/en/ui/btn_play.png", "en");
    std::string shared = dir.write("pack/pop/images/red.png", "shared");
    files.setSearchPaths({dir / "pack"});
    EXPECT_EQ(files.fullPathForFilename("ui/btn_play.png"), "") << "no language, no worded copy";
    files.setLanguage("zh-CN");
    EXPECT_EQ(files.fullPathForFilename("ui/btn_play.png"), chinese);
    EXPECT_EQ(files.fullPathForFilename("pop/images/red.png"), shared);
    files.setLanguage("en");
    EXPECT_EQ(files.fullPathForFilename("ui/btn_play.png"), english)
        << "a remembered lookup follows the language";
    EXPECT_EQ(files.getLanguage(), "en");
    // Joined to pack/lang/, this would name pack/zh-CN, outside the language folders. The refusal
    // leaves the language set before, not an empty one.
    files.setLanguage("../zh-CN");
    EXPECT_EQ(files.getLanguage(), "en") << "a language that would leave the pack is refused";
    EXPECT_TRUE(logMentions("refusing the language"));
}

TEST_F(FileUtilsTest, ARelativeSearchPathGivesPathsThatCanBeRead) {
    dir.write("pack/Stop.csb", "{}");
    std::string cwd = std::filesystem::current_path().string();
    // Both relative paths are set while the scratch folder is the working folder. They have to be
    // made absolute at that moment, because by the time of the lookup "pack" would mean a folder
    // under the restored one.
    std::filesystem::current_path(dir.path());
    files.setSearchPaths({"pack"});
    files.setWritablePath("data");
    std::filesystem::current_path(cwd);  // the paths stay right after the working folder changes
    std::string found = files.fullPathForFilename("Stop.csb");
    EXPECT_EQ(found, dir / "pack/Stop.csb");
    EXPECT_EQ(files.getStringFromFile(found), "{}");
    EXPECT_EQ(files.getStringFromFile("Stop.csb"), "{}");
    EXPECT_EQ(files.getWritablePath(), dir / "data/");
}

TEST_F(FileUtilsTest, RefusesNamesThatClimbOutOfTheAssetFolders) {
    dir.write("secret.txt", "x");
    dir.write("assets/pop/ok..png", "y");
    files.setSearchPaths({dir / "assets"});
    // secret.txt really exists one level above the search path, so plain joining would find it.
    // The second name reaches the same file by going down into pop and then up twice.
    for (const char* name : {"../secret.txt", "pop/../../secret.txt", ".."})
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
    EXPECT_TRUE(logMentions("../secret.txt"));
    EXPECT_NE(files.fullPathForFilename("pop/ok..png"), "") << "dots inside a name are fine";
}

TEST_F(FileUtilsTest, WritablePathIsTheWorkingFolderUntilTheHostSetsOne) {
    FileUtils fresh;
    EXPECT_EQ(fresh.getWritablePath(), std::filesystem::current_path().string() + "/");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    files.setWritablePath(dir / "data/deeper");
    EXPECT_EQ(files.getWritablePath(), dir / "data/deeper/");
    // Zeroed so that S_ISDIR sees a mode of 0, not an indeterminate value, if stat fails.
    struct stat st {};
    EXPECT_EQ(::stat((dir / "data/deeper").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// "data" is a regular file, so "data/deeper" can never be created below it.
TEST_F(FileUtilsTest, AFileInTheDataFoldersPlaceIsNamedAsTheReasonOnce) {
    ScratchDir d;
    d.write("data", "a file, not a folder");
    files.setWritablePath(d / "data/deeper");
    // Drops whatever setWritablePath logged. The single line expected below must then come from
    // the two getWritablePath calls together, so the second one stays quiet.
    Log::clear();
    files.getWritablePath();
    files.getWritablePath();
    int lines = 0;
    for (const auto& line : Log::lines()) {
        if (line.find("cannot create the data folder") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(line.find("is not a folder"), std::string::npos) << line;
        // "Success" is the usual text for error number 0; it would appear if the message were
        // built from errno when no system call had failed.
        EXPECT_EQ(line.find("Success"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
}

// Opening a pipe that has no writer normally waits for one, and /dev/zero never reaches an end.
// The type must therefore be checked without a blocking open, and for the link it is the target's
// type that counts.
TEST_F(FileUtilsTest, ReadingAPipeOrDeviceNeverBlocksAndSaysWhy) {
    ScratchDir d;
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", d / "zero");
    Log::clear();
    EXPECT_FALSE(files.getStringFromFile(d / "pipe"));
    EXPECT_FALSE(files.getStringFromFile(d / "zero"));
    EXPECT_TRUE(files.getValueMapFromFile(d / "zero").empty());
    // Each of the three reads above must log its own refusal, the dictionary read included.
    int refusals = 0;
    for (const auto& line : Log::lines()) refusals += line.find("is not a regular file") != std::string::npos;
    EXPECT_EQ(refusals, 3);
}

TEST_F(FileUtilsTest, UserDataFolderFollowsTheEnvironment) {
    // An absolute XDG_DATA_HOME wins; unset, empty or relative, it gives way to HOME. The "/h/"
    // case shows that the slash is not doubled, and with neither variable the result is empty.
    struct Case {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/x", "/h", "/x/app/"},
        {nullptr, "/h", "/h/.local/share/app/"},
        {"", "/h/", "/h/.local/share/app/"},
        {"relative", "/h", "/h/.local/share/app/"},
        {nullptr, nullptr, ""},
    };
    // A null value means unset, since setenv must not be given a null pointer. The 1 makes it
    // overwrite an existing value.
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // Copies are kept because a later setenv may invalidate the pointer from getenv. The flags in
    // had tell a variable that was unset from one that was empty.
    std::string saved[2];
    const char* names[] = {"XDG_DATA_HOME", "HOME"};
    bool had[2];
    for (int i = 0; i < 2; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const auto& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(FileUtils::userDataFolder("app"), c.expected);
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's unset HOME.
    for (int i = 0; i < 2; ++i) set(names[i], had[i] ? saved[i].c_str() : nullptr);
}

TEST_F(FileUtilsTest, RemovingAFileThatIsAbsentIsHarmless) {
    std::string path = dir.write("popData.plist", "x");
    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    // True means that no file is left at the path, not that this call removed one.
    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.removeFile(dir.path())) << "a folder is not removed";
}

TEST_F(FileUtilsTest, WritingAFileReplacesItWholeAndLeavesNoTemporary) {
    // The old text is longer on purpose: writing "new" over it without truncating would leave "new
    // contents that are longer".
    std::string path = dir.write("note.txt", "old contents that are longer");
    ASSERT_TRUE(files.writeStringToFile("new", path));
    EXPECT_EQ(testing::readFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileUtilsTest, WritingMovesAFolderOrPipeInTheFilesOrItsTemporarysPlaceAside) {
    // The inner folder keeps board.plist from being empty, so it can neither be replaced by a
    // rename nor removed with a plain rmdir.
    std::filesystem::create_directories(dir / "board.plist/inside");
    // Opening this pipe for writing could wait forever for a reader.
    ASSERT_EQ(::mkfifo((dir / "board.plist.tmp").c_str(), 0644), 0);
    Log::clear();
    ASSERT_TRUE(files.writeStringToFile("saved", dir / "board.plist"));
    EXPECT_EQ(testing::readFile(dir / "board.plist"), "saved");
    int asides = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        asides += e.path().filename().string().find(".corrupt-") != std::string::npos;
    // One for the folder and one for the pipe: both are renamed, not deleted.
    EXPECT_EQ(asides, 2);
    EXPECT_TRUE(logMentions("blocked saving"));
}

TEST_F(FileUtilsTest, WritingIntoAMissingFolderFailsWithALogLine) {
    // Writing does not create missing parent folders.
    std::string path = dir / "no/such/folder/x.plist";
    EXPECT_FALSE(files.writeValueMapToFile({{"a", 1}}, path));
    EXPECT_TRUE(logMentions(path));
}

TEST_F(FileUtilsTest, DictionaryFilesRoundTrip) {
    std::string path = dir / "musicComplte.plist";
    ValueMap dict{{"isOffMusic", false}, {"isOffBackgroundMusic", true}, {"maxScore", 7320}};
    ASSERT_TRUE(files.writeValueMapToFile(dict, path));
    EXPECT_EQ(files.getValueMapFromFile(path), dict);
}

TEST_F(FileUtilsTest, UnusableDictionaryFilesReadEmptyAndNameTheFile) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
    } cases[] = {
        {"missing.plist", nullptr},
        {"empty.plist", ""},
        {"truncated.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key><integ"},
        {"json.plist", "{\"a\": 1}"},
        {"array.plist", "<plist><array><integer>1</integer></array></plist>"},
    };
    for (const auto& c : cases) {
        Log::clear();
        // Without text only the path is formed, and no file is created there.
        std::string path = c.text ? dir.write(c.name, c.text) : dir / c.name;
        EXPECT_TRUE(files.getValueMapFromFile(path).empty()) << c.name;
        EXPECT_TRUE(logMentions(path)) << c.name;
    }
}

}  // namespace
}  // namespace stage
