// The saved board and the sound settings, read back with Python's plistlib as an independent reader.
#include <stdio.h>

#include <fstream>

#include "board/Logic.h"
#include "support/BoardLayerFixture.h"

using SavedFilesTest = BoardLayerTest;

namespace {

// Returns one line per entry, "key kind value", sorted by key; "unreadable" when plistlib refuses.
std::string readWithPlistlib(const std::string& path) {
    // The shell takes the script between single quotes, so the Python inside uses only double
    // ones, and the path, quoted the same way, must not contain a single quote. With stderr merged
    // in, an interpreter error ends up in the text of the failed comparison.
    const std::string command =
        "python3 -c 'import plistlib, sys\n"
        "try:\n"
        "    d = plistlib.load(open(sys.argv[1], \"rb\"), fmt=plistlib.FMT_XML)\n"
        "except Exception as e:\n"
        "    print(\"unreadable\", e); sys.exit(0)\n"
        "for k in sorted(d): print(k, type(d[k]).__name__, repr(d[k]))' '" +
        path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // popen fails only when the pipe or process cannot be made. A missing python3 still gives a
    // pipe, and the shell's message comes back as the output.
    if (!pipe) return "no python";
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    return out;
}

}  // namespace

TEST_F(SavedFilesTest, FilePathIsInTheWritableDirectoryWhenNoAssetHasTheName) {
    EXPECT_EQ(Logic::getInstance()->getMyFilePath("popData.plist"), dataDir() + "popData.plist");
    EXPECT_EQ(Logic::getInstance()->getMyFilePath("musicComplte.plist"), dataDir() + "musicComplte.plist");
}

TEST_F(SavedFilesTest, FilePathIsTheAssetSearchResultWhenOneExists) {
    // The temporary stream closes at the end of the statement, so the file exists before the
    // lookup.
    std::ofstream(fixtureDir() + "/popData.plist") << "x";
    EXPECT_EQ(Logic::getInstance()->getMyFilePath("popData.plist"),
              director_->files().fullPathForFilename("popData.plist"));
    // Without this check the test would also pass if the asset search itself answered with the
    // writable path.
    EXPECT_NE(Logic::getInstance()->getMyFilePath("popData.plist"), dataDir() + "popData.plist");
}

// An entry is row * 1000 + column * 10 + colour, so 1025 is row 1, column 2, colour 5. The list
// runs from the bottom row up and from left to right within a row.
TEST_F(SavedFilesTest, SavedBoardHoldsEveryBlockInListOrderWithLevelScoreAndGems) {
    // A settled board whose first column is full: row 10, column 1, colour 3 is the entry 10013.
    std::vector<std::string> rows(10, "3.");
    // Rows are given top first, so index 9 of ten is the bottom row.
    rows[9] = "25";  // row 1
    placeBoard(rows);
    GameData::guanka = 4;
    GameData::score = 900;
    GameData::money = 50;

    Logic::getInstance()->saveGameData();

    EXPECT_EQ(readWithPlistlib(dataDir() + "popData.plist"),
              "Score int 900\n"
              "guanKa int 4\n"
              "isCanContinue bool True\n"
              "mode int 1\n"
              "money int 50\n"
              "popData list [1012, 1025, 2013, 3013, 4013, 5013, 6013, 7013, 8013, 9013, 10013]\n"
              "verdict int 0\n");
}

TEST_F(SavedFilesTest, SavedEmptyBoardHasAnEmptyBlockArray) {
    // No board is placed, so the block list is empty; the key must still be written, with an empty
    // array.
    GameData::score = 0;
    Logic::getInstance()->saveGameData();
    const std::string text = readWithPlistlib(dataDir() + "popData.plist");
    EXPECT_NE(text.find("popData list []\n"), std::string::npos) << text;
}

TEST_F(SavedFilesTest, SavingAgainReplacesTheOldBoard) {
    placeBoard({"12"});
    Logic::getInstance()->saveGameData();
    GameData::getInstance()->remove_allPop_ofAllPop();
    GameData::score = 35;
    Logic::getInstance()->saveGameData();
    const std::string text = readWithPlistlib(dataDir() + "popData.plist");
    EXPECT_NE(text.find("popData list []\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Score int 35\n"), std::string::npos) << text;
}

// The two switches get opposite values first, so that swapped keys would show.
TEST_F(SavedFilesTest, SoundSettingsHoldBothSwitchesAndTheTreasureBest) {
    GameData::isOffMusic = false;
    GameData::isOffBackgroundMusic = true;
    GameData::max_score = 8120;
    Logic::getInstance()->saveCompletMusic();
    EXPECT_EQ(readWithPlistlib(dataDir() + "musicComplte.plist"),
              "isOffBackgroundMusic bool True\n"
              "isOffMusic bool False\n"
              "maxScore int 8120\n");

    // The background switch is left alone and must come out of the second save still true.
    GameData::isOffMusic = true;
    GameData::max_score = 9000;
    Logic::getInstance()->saveCompletMusic();
    EXPECT_EQ(readWithPlistlib(dataDir() + "musicComplte.plist"),
              "isOffBackgroundMusic bool True\n"
              "isOffMusic bool True\n"
              "maxScore int 9000\n");
}
