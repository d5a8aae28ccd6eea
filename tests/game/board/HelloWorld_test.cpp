// Setting up a board: the grid, the kept blocks of a level in progress, the saved-board file, the
// banner, the music and the close button.

#include <fstream>
#include <set>

#include "board/Logic.h"
#include "profile/SavedBoard.h"
#include "support/BoardFixture.h"

namespace {

// Starts boards and compares them with what outlives a board: the statics, block list and
// selection in GameData, and the popData.plist file. Setting isPlayToMoney before a second
// startBoard makes a classic board take over the old blocks instead of dealing new ones.
class BoardSetup : public BoardFixture {
  protected:
    std::string savedBoard() const { return dataDir() + "popData.plist"; }

    void writeSavedBoard() const {
        // The empty dict is a file that exists but holds no board, so readSavedBoard returns
        // nothing for it. That tells an untouched file from one a set-up has replaced.
        std::ofstream(savedBoard()) << "<plist version=\"1.0\"><dict/></plist>";
        ASSERT_TRUE(std::filesystem::exists(savedBoard()));
    }
};

TEST_F(BoardSetup, AFreshBoardHasAHundredBlocksOnTheGridFromTheBlockImage) {
    startBoard(1);
    EXPECT_EQ(GameData::w, 59);
    EXPECT_EQ(GameData::h, 59);
    // 640/2 − 60·11/2 and 1136/2 − 60·13/2 + 28.
    EXPECT_EQ(GameData::startPoint, stage::Vec2(-10, 206));
    const auto pops = GameData::getInstance()->get_allPop();
    ASSERT_EQ(pops.size(), 100u);
    std::set<int> colours;
    for (int i = 0; i < 100; ++i) {
        // The list runs row by row from the bottom. Index 37 gives row 4, column 8: tag 408 at
        // (470, 446).
        const int r = i / 10 + 1, c = i % 10 + 1;
        Pop* pop = pops[i].get();
        EXPECT_EQ(pop->getTag(), r * 100 + c);
        EXPECT_EQ(pop->getPosition(), stage::Vec2(-10 + c * 60.0f, 206 + r * 60.0f));
        EXPECT_EQ(pop->getParent(), board());
        EXPECT_EQ(pop->getLocalZOrder(), 1);
        EXPECT_GE(pop->getColor(), 1);
        EXPECT_LE(pop->getColor(), 5);
        colours.insert(pop->getColor());
    }
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    EXPECT_FALSE(GameData::isDie);
    EXPECT_TRUE(GameData::isCanBuyXianShi);
}

TEST_F(BoardSetup, AClassicBoardRebuiltToKeepPlayingShowsTheSameBlocksSelectionAndScore) {
    startBoard(1);
    waitForBanner();
    ASSERT_TRUE(selectAnyGroup());
    GameData::score = 345;
    const auto pops = GameData::getInstance()->get_allPop();
    const auto selection = selectionTags();
    // Tags and positions are copied as values. The kept blocks are the same objects, so comparing
    // them with pops afterwards would compare each block with itself.
    std::vector<std::pair<int, stage::Vec2>> before;
    for (const auto& pop : pops) before.emplace_back(pop->getTag(), pop->getPosition());

    // The flag is used up by the set-up that honours it: it is false again once the new board
    // stands.
    GameData::isPlayToMoney = true;
    HelloWorld* old = board();
    startBoard(1);
    ASSERT_NE(board(), old);
    EXPECT_FALSE(GameData::isPlayToMoney);
    const auto kept = GameData::getInstance()->get_allPop();
    ASSERT_EQ(kept.size(), pops.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        // The very same objects in the same order, not new blocks with equal colours.
        EXPECT_EQ(kept[i].get(), pops[i].get());
        EXPECT_EQ(kept[i]->getParent(), board());
        EXPECT_EQ(kept[i]->getTag(), before[i].first);
        EXPECT_EQ(kept[i]->getPosition(), before[i].second);
    }
    EXPECT_EQ(selectionTags(), selection);
    // The selection is more than a list: each selected block also carries its marker child, which
    // must come along to the new board.
    for (int tag : selection) EXPECT_NE(board()->getChildByTag(tag)->getChildByName("clickP"), nullptr);
    // Tag 100001 is the first digit of the score, the 3 of 345.
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(board()->getChildByTag(100001))->getTextureFile(),
              "pop/images/c3.png");

    // The kept blocks still answer taps on the new board: a tap on the selection confirms it.
    waitForBanner();
    const int tag = selection.front();
    tapCell(tag / 100, tag % 100);
    EXPECT_TRUE(GameData::is_remove);
}

// The parameter tells whether the old scene is released before the new board is set up. Both
// orders matter, because the blocks leave their old parent at a different moment in each.
class KeptBoard : public BoardSetup, public ::testing::WithParamInterface<bool> {};

TEST_P(KeptBoard, EveryKeptBlockHasExactlyOneListenerOnTheNewBoard) {
    const bool oldSceneGone = GetParam();
    startBoard(1);
    waitForBanner();
    ASSERT_TRUE(selectAnyGroup());
    const auto group = selectionTags();
    GameData::isPlayToMoney = true;
    if (oldSceneGone) {
        // Another screen comes first: the old board and its scene are released before the kept
        // blocks find their new board.
        director_->replaceScene(stage::Scene::create());
        frames(2);
        ASSERT_EQ(board(), nullptr);
    }
    startBoard(1);
    waitForBanner();
    ASSERT_EQ(GameData::getInstance()->get_allPop_size(), 100);

    // One tap selects (a second listener would confirm at once), the next confirms.
    Logic::getInstance()->changeColor_ofClickPop();
    GameData::getInstance()->remove_allPop_ofClickPop();
    const int tag = group.front();
    tapCell(tag / 100, tag % 100);
    // The colours were kept too, so the same cell selects a group of the same size as on the old
    // board.
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), static_cast<int>(group.size()));
    EXPECT_FALSE(GameData::is_remove);
    tapCell(tag / 100, tag % 100);
    EXPECT_TRUE(GameData::is_remove);
}

INSTANTIATE_TEST_SUITE_P(Boards, KeptBoard, ::testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "OldSceneReleased" : "OldSceneStillThere");
});

// The parameter is the prop number: its button has the tag 5000 + prop, and skillID holds the same
// number while the prop is armed.
class ArmedProp : public BoardSetup, public ::testing::WithParamInterface<int> {};

TEST_P(ArmedProp, DoesNotFollowThePlayerOntoTheNextBoard) {
    const int prop = GetParam();
    startBoard(1);
    waitForBanner();
    auto* profile = UserData::getInstance();
    tap(board()->getChildByTag(5000 + prop)->getPosition());
    ASSERT_EQ(GameData::skillID, prop);
    // Paused at once, so not even the board recolour has acted before the player leaves.
    tap(board()->getChildByName("pause")->getPosition());
    // Read after the prop was armed, so the comparison at the end covers only what happens from
    // the next board on.
    const int stock[] = {profile->getBoomPropNum(), profile->getChangeOneColorPropNum(),
                         profile->getChangeAllColorPropNum(), profile->getUserStone()};
    // The pause set the time scale to 0. Unless it is put back, the next board's banner would
    // never finish.
    director_->scheduler().setTimeScale(1);
    GameData::isPause = false;
    // Cleared so that the classic board is dealt afresh and does not take over the old blocks.
    GameData::isPlayToMoney = false;

    startBoard(1);
    EXPECT_EQ(GameData::skillID, 0);
    const auto dealt = GameData::getInstance()->get_allPop();
    // The colours are noted before any time passes on the new board, so a recolour carried over
    // from the old one would show up as a difference.
    std::vector<int> colours;
    for (const auto& pop : dealt) colours.push_back(pop->getColor());
    waitForBanner();
    ASSERT_TRUE(selectAnyGroup());
    // The tap selected a group of one colour: no square, no picker, no recolour, nothing paid.
    const auto selection = GameData::getInstance()->get_ClickPop();
    // A bomb still armed would have selected a square, whatever the colours in it.
    for (const auto& pop : selection) EXPECT_EQ(pop->getColor(), selection.front()->getColor());
    EXPECT_EQ(board()->getChildByName("changeSelect"), nullptr);
    std::vector<int> after;
    for (const auto& pop : GameData::getInstance()->get_allPop()) after.push_back(pop->getColor());
    EXPECT_EQ(after, colours);
    const int now[] = {profile->getBoomPropNum(), profile->getChangeOneColorPropNum(),
                       profile->getChangeAllColorPropNum(), profile->getUserStone()};
    EXPECT_TRUE(std::equal(std::begin(now), std::end(now), std::begin(stock)));
}

INSTANTIATE_TEST_SUITE_P(Props, ArmedProp, ::testing::Values(1, 2, 3), [](const auto& test) {
    return std::string(test.param == 1 ? "Bomb" : test.param == 2 ? "SingleRecolour" : "BoardRecolour");
});

TEST_F(BoardSetup, ATreasureBoardIsAlwaysDealtAfresh) {
    startBoard(2);
    const auto pops = GameData::getInstance()->get_allPop();
    GameData::isPlayToMoney = true;
    startBoard(2);
    const auto dealt = GameData::getInstance()->get_allPop();
    ASSERT_EQ(dealt.size(), 100u);
    // Compares pointers: no block of the first deal may turn up in the second, even with the flag
    // set.
    for (const auto& pop : dealt) EXPECT_EQ(std::count(pops.begin(), pops.end(), pop), 0);
    EXPECT_TRUE(GameData::isPlayToMoney);  // only a classic board honours the flag
}

// The keep field is the value of isPlayToMoney at the second set-up, the one under test.
struct SetUpCase {
    const char* name;
    int mode;
    bool keep;
};

class SavedBoardAtSetUp : public BoardSetup, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SavedBoardAtSetUp, AClassicSetUpReplacesTheSavedBoardWithItsOwnAndATreasureOneLeavesIt) {
    startBoard(GetParam().mode);
    // Written after the first board is up, since a classic set-up saves a board of its own.
    // Whatever replaces this file is then the second set-up.
    writeSavedBoard();
    GameData::isPlayToMoney = GetParam().keep;
    startBoard(GetParam().mode);
    auto saved = readSavedBoard();
    if (GetParam().mode == 2) {
        EXPECT_FALSE(saved) << "the classic level left before stays as it was";
        EXPECT_TRUE(std::filesystem::exists(savedBoard()));
        return;
    }
    ASSERT_TRUE(saved) << "a kill right after the set-up keeps this board";
    const auto pops = GameData::getInstance()->get_allPop();
    ASSERT_EQ(saved->blocks.size(), pops.size());
    // The saved blocks follow the order of the block list, so they are compared index by index.
    for (size_t i = 0; i < pops.size(); ++i) {
        EXPECT_EQ(saved->blocks[i].tag, pops[i]->getTag());
        EXPECT_EQ(saved->blocks[i].colour, pops[i]->getColor());
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, SavedBoardAtSetUp,
                         ::testing::Values(SetUpCase{"FreshClassic", 1, false},
                                           SetUpCase{"KeptClassic", 1, true},
                                           SetUpCase{"Treasure", 2, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardSetup, OnlyAClassicBoardHasABannerAndTreasureTapsWorkAtOnce) {
    startBoard(2);
    EXPECT_TRUE(board()->showSomeMove.empty());
    // The flag opens the board for taps. It is set at once in treasure mode, while a classic board
    // starts with it off and its banner still to come.
    EXPECT_TRUE(GameData::isCanComplet);
    EXPECT_TRUE(selectAnyGroup());

    startBoard(1);
    EXPECT_FALSE(GameData::isCanComplet);
    ASSERT_FALSE(board()->showSomeMove.empty());
    // Caption, level digits, caption, target digits: level 1 and 1000.
    EXPECT_EQ(board()->showSomeMove.size(), 1u + 1u + 1u + 4u);
    EXPECT_EQ(board()->showSomeMove[0]->getTextureFile(), "pop/images/t2.png");
    EXPECT_EQ(board()->showSomeMove[1]->getTextureFile(), "pop/images/1.png");
    EXPECT_EQ(board()->showSomeMove[2]->getTextureFile(), "pop/images/t5.png");
    // The grid is centred on a width of 640, so x 740 puts the caption beyond the right edge at
    // the start.
    EXPECT_EQ(board()->showSomeMove[0]->getPosition(), stage::Vec2(740, 618));
}

// The first two fields are the switches before the set-up, the third is whether the board music
// must be requested.
struct MusicCase {
    bool offMusic, offBackground, plays;
};

class BoardMusic : public BoardSetup, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(BoardMusic, TheBoardMusicLoopsUnlessSoundOrMusicIsOff) {
    GameData::isOffMusic = GetParam().offMusic;
    GameData::isOffBackgroundMusic = GetParam().offBackground;
    // Discards the requests made so far, so that the next call holds only those of startBoard.
    sounds();
    startBoard(1);
    const auto requests = sounds();
    const bool music = std::any_of(requests.begin(), requests.end(), [](const auto& r) {
        // The name is searched for within the path, and a request that does not loop does not
        // count.
        return r.kind == "music" && r.file.find("BGM_gkn.mp3") != std::string::npos && r.loop;
    });
    EXPECT_EQ(music, GetParam().plays);
}

// Either switch is enough to silence the music on its own.
INSTANTIATE_TEST_SUITE_P(Switches, BoardMusic,
                         ::testing::Values(MusicCase{false, false, true}, MusicCase{false, true, false},
                                           MusicCase{true, false, false}));

TEST_F(BoardSetup, TheCloseButtonSavesTheBoardAndTheSoundSettingsAndEnds) {
    startBoard(1);
    // The classic set-up has already saved a board. Without removing that file, finding one after
    // the close button would prove nothing.
    std::filesystem::remove(savedBoard());
    board()->menuCloseCallback(nullptr);
    EXPECT_TRUE(std::filesystem::exists(savedBoard()));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "musicComplte.plist"));
    EXPECT_TRUE(director_->isEnded());
}

TEST_F(BoardSetup, TheCloseButtonSitsInTheBottomRightCorner) {
    startBoard(1);
    stage::Node* found = nullptr;
    // Ends with the first item of the last menu on the board that has any items.
    for (const auto& child : board()->getChildren()) {
        if (child->typeName() == "Menu" && !child->getChildren().empty())
            found = child->getChildren().front().get();
    }
    ASSERT_NE(found, nullptr);
    const stage::Rect box = found->getBoundingBox();
    EXPECT_EQ(box.getMaxX(), director_->getVisibleSize().width);
    EXPECT_EQ(box.getMinY(), 0);
}

TEST_F(BoardSetup, ABoardThatIsGoneIsNoLongerTheCurrentOne) {
    startBoard(1);
    HelloWorld* first = board();
    startBoard(2);
    // Gives the director time to release the first scene. By then the second board is the current
    // one, and the end of the first must not clear that.
    frames(2);
    EXPECT_NE(HelloWorld::getInstance(), first);
    EXPECT_NE(HelloWorld::getInstance(), nullptr);
}

}  // namespace
