// Going on with an interrupted classic level: the saved board is checked, offered on the mode choice,
// rebuilt through the board's own set-up, and written when the game goes to the background.

#include "profile/SavedBoard.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "main/AppDelegate.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "stage/FileUtils.h"
#include "stage/Value.h"
#include "stage/ui/Widget.h"
#include "state/Pop.h"
#include "support/GameFixture.h"

namespace {

// A classic level 3 with 1450 points: three blocks, bottom left, in this list order.
stage::ValueMap classicBoard() {
    // An entry of popData is the cell tag times 10 plus the colour, and the tag is the row times
    // 100 plus the column. So 1012 is colour 2 on cell 101, row 1 and column 1, while 2013 is
    // colour 3 on cell 201, the row above.
    return {{"isCanContinue", true},
            {"popData", stage::ValueVector{stage::Value(1012), stage::Value(1022), stage::Value(2013)}},
            {"guanKa", 3},
            {"Score", 1450},
            {"money", 12},
            {"mode", 1}};
}

std::string withEntry(const char* key, stage::Value value) {
    // Starts from the good board every time, so a refusal can only come from the one entry
    // changed. A key the board does not have, such as verdict, is added.
    auto dict = classicBoard();
    dict[key] = std::move(value);
    return stage::plist::write(dict);
}

std::string withEntries(std::initializer_list<std::pair<const char*, stage::Value>> entries) {
    auto dict = classicBoard();
    for (const auto& [key, value] : entries) dict[key] = value;
    return stage::plist::write(dict);
}

std::string withBlocks(std::initializer_list<int> entries) {
    stage::ValueVector blocks;
    // The numbers go in unchecked and in the given order, which lets a test write cells and
    // colours the game does not have.
    for (int e : entries) blocks.emplace_back(e);
    return withEntry("popData", std::move(blocks));
}

std::string without(const char* key) {
    auto dict = classicBoard();
    // Erasing an absent key does nothing, so a misspelt name would give back the complete,
    // playable board.
    dict.erase(key);
    return stage::plist::write(dict);
}

TEST(SavedBoardParse, AClassicBoardGivesItsBlocksInListOrderWithLevelAndScore) {
    std::string why;
    auto board = parseSavedBoard(stage::plist::write(classicBoard()), &why);
    ASSERT_TRUE(board) << why;
    // The size has to be right before single blocks are read, as an index past the end is
    // undefined.
    ASSERT_EQ(board->blocks.size(), 3u);
    EXPECT_EQ(board->blocks[0].tag, 101);
    EXPECT_EQ(board->blocks[0].colour, 2);
    EXPECT_EQ(board->blocks[2].tag, 201);
    EXPECT_EQ(board->blocks[2].colour, 3);
    EXPECT_EQ(board->guanka, 3);
    EXPECT_EQ(board->score, 1450);
}

// The field why holds only a fragment of the expected reason, so the rest of the message may
// change freely.
struct Refusal {
    const char* name;
    std::string text;
    const char* why;
};

TEST(SavedBoardParse, EveryFileThatIsNoPlayableClassicBoardIsRefusedWithItsReason) {
    // The block cases follow from the digits: 1020 is cell 102 with colour 0, 1016 has colour 6,
    // 11011 is row 11, 1111 is row 1 and column 11, and 1001 is column 0. The remainder of -1012
    // by ten is -2 in C++, which is no colour either. A level or score of 2147483600 leaves room
    // for just 47 more before an int overflows. In the verdict cases a passed level 3 is held
    // against 3000 points and a missed one against 6000, each tried on the wrong side of its
    // limit.
    const std::vector<Refusal> cases = {
        {"truncated", stage::plist::write(classicBoard()).substr(0, 120), "not a property list"},
        {"not xml", "{\"popData\": [1012]}", "not a property list"},
        {"sound settings", stage::plist::write({{"isOffMusic", false}, {"maxScore", 10}}),
         "not a saved board"},
        {"saved before modes were kept", without("mode"), "no mode recorded"},
        {"treasure", withEntry("mode", 2), "written by a treasure game"},
        {"level as text", withEntry("guanKa", "3"), "no level"},
        {"level 0", withEntry("guanKa", 0), "no level"},
        {"negative score", withEntry("Score", -5), "no score"},
        {"no blocks", withBlocks({}), "no blocks"},
        {"colour 0", withBlocks({1012, 1020}), "no colour of the game"},
        {"colour 6", withBlocks({1016}), "no colour of the game"},
        {"row 11", withBlocks({11011}), "off the board"},
        {"column 11", withBlocks({1111}), "off the board"},
        {"column 0", withBlocks({1001}), "off the board"},
        {"negative entry", withBlocks({-1012}), "no colour of the game"},
        {"two on one cell", withBlocks({1012, 1014}), "two blocks on cell 101"},
        {"entry as text", withEntry("popData", stage::ValueVector{stage::Value("1012")}), "no number"},
        {"level near the top of an int", withEntry("guanKa", 2147483600), "out of reach"},
        {"score near the top of an int", withEntry("Score", 2147483600), "out of reach"},
        {"score no level 3 reaches", withEntry("Score", 3 * kMaxLevelPoints + 1), "out of reach"},
        {"unknown verdict", withEntry("verdict", 3), "none of the game's"},
        {"passed below its target", withEntries({{"verdict", 1}, {"guanKa", 3}, {"Score", 2999}}),
         "below its target"},
        {"missed at its target", withEntries({{"verdict", 2}, {"guanKa", 3}, {"Score", 6000}}),
         "at its target"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a reason left by the case before cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(parseSavedBoard(c.text, &why)) << c.name;
        // Being refused is not enough: a file turned down for another reason than the one listed
        // fails here, and the message shows the reason given.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

class ContinueTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::getInstance();
        // With today's day stored, the sign-in dialog stays closed and cannot cover the continue
        // button.
        settings().setStringForKey("LastLoadDay", GameControl::getInstance()->getCurrentTime());
    }

    std::string savedPath() const { return dataDir() + "popData.plist"; }
    void writeSaved(const std::string& text) {
        // A failed assertion leaves only this helper, not the test that called it, so the checks
        // after it still run and may fail as well.
        ASSERT_TRUE(director_->files().writeStringToFile(text, savedPath()));
    }

    // Opens the mode choice; returns its continue button.
    stage::Node* visitModeChoice() {
        auto scene = ChooseScene::create();
        if (director_->getRunningScene())
            director_->replaceScene(scene);
        else
            director_->runWithScene(scene);
        frames();
        // A hidden button is found too, so the tests check isVisible() and not just the pointer.
        // The node belongs to the scene just opened, and the next visit replaces it.
        return findDeep(director_->getRunningScene(), "Button_continue");
    }

    // Counts since the log was last cleared, so a test that expects exactly one line clears the
    // log first.
    static long refusals() {
        long n = 0;
        for (const auto& line : stage::Log::lines()) n += line.starts_with("saved board refused") ? 1 : 0;
        return n;
    }

    HelloWorld* board() { return HelloWorld::getInstance(); }
};

TEST_F(ContinueTest, TheButtonIsOfferedOnlyForAPlayableClassicBoard) {
    auto* button = visitModeChoice();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()) << "no saved board";
    // Having no saved board is the normal state of a new player, so it hides the button without a
    // refusal in the log.
    EXPECT_EQ(refusals(), 0);

    writeSaved(stage::plist::write(classicBoard()));
    EXPECT_TRUE(visitModeChoice()->isVisible());

    // One file for each stage of the check: a readable board of the wrong mode, a block of an
    // unknown colour, and text that breaks off before it is a property list.
    for (const std::string& bad : {withEntry("mode", 2), withBlocks({1016}), std::string("<plist><dict>")}) {
        writeSaved(bad);
        stage::Log::clear();
        EXPECT_FALSE(visitModeChoice()->isVisible());
        EXPECT_EQ(refusals(), 1) << "one line per refused file";
        EXPECT_TRUE(director_->files().isFileExist(savedPath())) << "a refused file is left for inspection";
    }
}

TEST(SavedBoardParse, AnEndedLevelIsKeptAsItsVerdictWithoutBlocks) {
    std::string why;
    // 3000 is the lowest score accepted for a passed level 3; 2999 is refused above.
    auto passed = parseSavedBoard(withEntries({{"verdict", 1}, {"guanKa", 3}, {"Score", 3000}}), &why);
    ASSERT_TRUE(passed) << why;
    EXPECT_EQ(passed->verdict, SavedBoard::Verdict::Passed);
    // The file still lists the three blocks of the base board. With a verdict set they are left
    // out, since an ended level has nothing more to play.
    EXPECT_TRUE(passed->blocks.empty());
    // 5999 is the highest score a missed level 3 can have; 6000 would have reached its target.
    auto missed = parseSavedBoard(withEntries({{"verdict", 2}, {"guanKa", 3}, {"Score", 5999}}), &why);
    ASSERT_TRUE(missed) << why;
    EXPECT_EQ(missed->verdict, SavedBoard::Verdict::Missed);
}

TEST_F(ContinueTest, AnythingButASmallFileInItsPlaceIsRefusedWithExactlyOneLine) {
    struct Place {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // A plain read would never return from two of these: opening a pipe waits for a writer, and
    // /dev/zero has no end. So the kind and size of the file must be checked before its content,
    // or the test would hang. The oversized file is 1 MiB of spaces.
    const Place places[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"oversized", [](const std::string& p) { std::ofstream(p) << std::string(1 << 20, ' '); }},
        {"empty", [](const std::string& p) { std::ofstream{p}; }},
    };
    for (const auto& place : places) {
        // The name has to be free before the next kind of file can be made there. remove_all also
        // takes folders, accepts a missing path, and deletes the link itself and not the device it
        // points to.
        std::filesystem::remove_all(savedPath());
        place.make(savedPath());
        stage::Log::clear();
        EXPECT_FALSE(visitModeChoice()->isVisible()) << place.name;
        EXPECT_EQ(refusals(), 1) << place.name;
        // Counts every log line with the file name in it, so a second complaint from another
        // layer, such as the file reader, is caught as well.
        long naming = 0;
        for (const auto& line : stage::Log::lines())
            naming += line.find("popData.plist") != std::string::npos;
        EXPECT_EQ(naming, 1) << place.name << ": no other line names the file";
    }
    std::filesystem::remove_all(savedPath());
}

TEST_F(ContinueTest, ContinueRebuildsTheSavedBoardThroughTheKeptBoardSetUpAndKeepsItSaved) {
    writeSaved(stage::plist::write(classicBoard()));
    visitModeChoice();
    ASSERT_TRUE(tapName("Button_continue"));
    frames();
    ASSERT_EQ(runningContent(), "HelloWorld");
    EXPECT_EQ(GameData::mode, 1);
    EXPECT_EQ(GameData::guanka, 3);
    EXPECT_EQ(GameData::score, 1450);
    EXPECT_FALSE(GameData::isPlayToMoney) << "the set-up takes the kept board";
    // Read back straight after the tap, with no trip to the background between: going on with a
    // level must not use up its file.
    auto kept = readSavedBoard();
    ASSERT_TRUE(kept) << "a kill right after Continue keeps the game";
    EXPECT_EQ(kept->blocks.size(), 3u);
    EXPECT_EQ(kept->score, 1450);

    auto pops = GameData::getInstance()->get_allPop();
    ASSERT_EQ(pops.size(), 3u);
    // Tag and colour of each block, in the order of the file. The order is part of what has to
    // survive.
    const std::pair<int, int> expected[] = {{101, 2}, {102, 2}, {201, 3}};
    for (size_t i = 0; i < pops.size(); ++i) {
        EXPECT_EQ(pops[i]->getTag(), expected[i].first);
        EXPECT_EQ(pops[i]->getColor(), expected[i].second);
        EXPECT_EQ(pops[i]->getParent(), board());
        // Takes the tag apart again: 102 gives row 1 and column 2, so the block stands two block
        // widths right of the start point and one height up, each widened by a gap of 1.
        const int r = pops[i]->getTag() / 100, c = pops[i]->getTag() % 100;
        EXPECT_EQ(pops[i]->getPosition(),
                  GameData::startPoint + stage::Vec2(c * (GameData::w + 1.0f), r * (GameData::h + 1.0f)));
    }

    // The resumed blocks answer taps once the level banner has passed.
    frames(150);
    // The point is given from the block's own corner and turned into screen coordinates, so the
    // tap lands inside the block wherever the board stands.
    tap(pops[0]->convertToWorldSpace({29, 29}));
    // Cells 101 and 102 touch and share colour 2, which makes a group of two. The block above has
    // colour 3 and stays out.
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 2);
}

TEST_F(ContinueTest, ABoardSavedInTheMiddleOfARemovalSettlesAndEndsWhenNoMoveIsLeft) {
    // Row 1 was being removed: blocks float above its holes, and no two of one colour touch.
    writeSaved(withBlocks({2013, 2024, 3015}));
    visitModeChoice();
    ASSERT_TRUE(tapName("Button_continue"));
    frames();
    ASSERT_EQ(runningContent(), "HelloWorld");
    std::vector<int> tags;
    for (const auto& pop : GameData::getInstance()->get_allPop()) tags.push_back(pop->getTag());
    // Every block drops one row into the empty first one: 201 to 101, 202 to 102 and 301 to 201.
    // Their colours 3, 4 and 5 all differ, so no group is left to tap.
    EXPECT_EQ(tags, (std::vector<int>{101, 102, 201}));
    EXPECT_TRUE(GameData::isDie) << "the level ends instead of waiting for a move that cannot come";
}

TEST_F(ContinueTest, TheButtonShowsTheLevelAndScoreItResumesInTheLanguageShown) {
    writeSaved(stage::plist::write(classicBoard()));
    for (auto [language, text] :
         {std::pair{"en", "Level 3  ·  1450 points"}, {"zh-CN", "第3关  ·  1450分"}}) {
        // The language is set before the visit, so the caption is written in it as the scene
        // opens.
        director_->files().setLanguage(language);
        auto* button = visitModeChoice();
        ASSERT_TRUE(button->isVisible());
        auto* caption = dynamic_cast<stage::ui::Text*>(button->getChildByName("Text_resume"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), text);
    }
}

TEST_F(ContinueTest, ClassicOverASavedLevelAsksBeforeANewGameReplacesIt) {
    // A fixed language, because the question is compared word for word below.
    director_->files().setLanguage("en");
    writeSaved(stage::plist::write(classicBoard()));
    visitModeChoice();
    ASSERT_TRUE(tapName("Button_jdms"));
    frames();
    ASSERT_EQ(runningContent(), "ChooseScene") << "nothing is lost without a word";
    auto* loss = dynamic_cast<stage::ui::Text*>(findDeep(director_->getRunningScene(), "Text_loss"));
    ASSERT_NE(loss, nullptr);
    auto* question = dynamic_cast<stage::ui::Text*>(findDeep(director_->getRunningScene(), "Text_question"));
    ASSERT_NE(question, nullptr);
    // The question and the warning are two text nodes, joined here to check that they read as one
    // message.
    EXPECT_EQ(question->getString() + " " + loss->getString(),
              "Start a new game? Level 3 (score 1450) will be lost.");

    // Keeping the level closes the question and leaves the saved level as it was.
    ASSERT_TRUE(tapName("Button_keep"));
    frames();
    // The search covers the whole scene, so null means that the dialog is gone and not merely
    // hidden.
    EXPECT_EQ(findDeep(director_->getRunningScene(), "Text_loss"), nullptr);
    EXPECT_EQ(readSavedBoard()->score, 1450);

    // A new game it is: a fresh level 1, which replaces the saved one.
    ASSERT_TRUE(tapName("Button_jdms"));
    frames();
    ASSERT_TRUE(tapName("Button_new"));
    frames();
    ASSERT_EQ(runningContent(), "HelloWorld");
    // A full board is ten rows of ten, unlike the three blocks of the saved level, so this cannot
    // be the old board resumed.
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 100);
    EXPECT_EQ(GameData::guanka, 1);
    // The new game is already on disk, although the app has not gone to the background. Level 1
    // with 100 blocks has taken the place of level 3.
    auto kept = readSavedBoard();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->guanka, 1);
    EXPECT_EQ(kept->blocks.size(), 100u);
}

TEST_F(ContinueTest, WithoutASavedLevelClassicStartsAtOnce) {
    // No file has been written in this test, so there is nothing to lose, and the same tap that
    // asks above leads straight to the board.
    visitModeChoice();
    ASSERT_TRUE(tapName("Button_jdms"));
    frames();
    EXPECT_EQ(runningContent(), "HelloWorld");
}

TEST_F(ContinueTest, GoingToTheBackgroundSavesAClassicLevelInPlayButNoTreasureGame) {
    // The mode is set before the board is made, because the scene is built for the mode it finds.
    GameData::mode = 1;
    run(HelloWorld::createScene());
    // A score set by hand marks this save, so the later read can tell which of the two games wrote
    // the file.
    GameData::score = 300;
    AppDelegate app;
    app.applicationDidEnterBackground();
    auto saved = readSavedBoard();
    ASSERT_TRUE(saved) << "the saved board of a level in play is a classic board";
    EXPECT_EQ(saved->blocks.size(), 100u);
    EXPECT_EQ(saved->score, 300);
    // Brings the app back first, so that the second trip to the background is a full one of its
    // own.
    app.applicationWillEnterForeground();

    GameData::mode = 2;
    director_->replaceScene(HelloWorld::createScene());
    frames();
    // Differs from the 300 in the file: if the treasure game were saved too, the last check would
    // not find the old score.
    GameData::score = 5000;
    app.applicationDidEnterBackground();
    saved = readSavedBoard();
    ASSERT_TRUE(saved) << "the classic level stays";
    EXPECT_EQ(saved->score, 300);
}

}  // namespace
