// The periodic step's order in the cases that are easy to get wrong.

#include "board/Logic.h"
#include "support/BoardFixture.h"

namespace {

// These tests bring the board to an exact state and then advance it by counted steps, looking at
// it between steps, since an effect that comes one step early or late is the error they are meant
// to catch.
class BoardStepOrder : public BoardFixture {
  protected:
    // A classic board with the banner gone and no move but the pair painted at the bottom left.
    void startQuietClassicBoard() {
        startBoard(1);
        waitForBanner();
        // The first string is the top row, so rows[9] is row 1 and rows[8] is row 2.
        auto rows = noMoveRows();
        rows[9][0] = '4';
        rows[8][0] = '4';  // rows 1 and 2 of column 1
        // The two cells beside the pair get colours that differ from 4 and from each other, which
        // keeps the group at exactly two blocks.
        rows[9][1] = '1';
        rows[8][1] = '2';
        paint(rows);
    }
};

TEST_F(BoardStepOrder, TheLastBlockGoesOnOneStepAndTheCollapseComesOnTheNext) {
    startQuietClassicBoard();
    tapCell(1, 1);
    ASSERT_EQ(selectionTags(), (std::vector<int>{101, 201}));
    tapCell(1, 1);
    // Held by pointer because the collapse changes the block's tag, so a later lookup by cell
    // would not follow it.
    Pop* above = popAt(3, 1);
    ASSERT_NE(above, nullptr);

    steps();  // the last selected block (row 2) goes first
    EXPECT_EQ(popAt(2, 1), nullptr);
    EXPECT_NE(popAt(1, 1), nullptr);
    // The i-th block removed scores 10 × i - 5: 5 for the first and 15 for the second, which makes
    // the 20 checked below.
    EXPECT_EQ(GameData::score, 5);
    steps();  // the tapped block goes; no collapse yet
    EXPECT_EQ(popAt(1, 1), nullptr);
    // The block still has its old place over two empty cells, so removal and collapse really are
    // separate steps.
    EXPECT_EQ(above->getTag(), 301);
    EXPECT_TRUE(GameData::is_remove);
    EXPECT_EQ(GameData::score, 20);
    steps();  // the collapse
    // Two blocks are gone beneath it, so it drops from row 3 to row 1.
    EXPECT_EQ(above->getTag(), 101);
    EXPECT_EQ(above->getPosition(), cellCentre(1, 1));
    EXPECT_FALSE(GameData::is_remove);
    EXPECT_TRUE(loggedLine("down_allPop"));
}

TEST_F(BoardStepOrder, ABombThatCannotBePaidRemovesNothingButStillSoundsAndDisarms) {
    startQuietClassicBoard();
    // Adding the negated count leaves no bombs in stock, and the next line sets the stones to
    // exactly 4, whatever the user data held before. With no stock, the bomb would have to be paid
    // for in stones.
    UserData::getInstance()->addBoomPropNum(-UserData::getInstance()->getBoomPropNum());
    UserData::getInstance()->addUserStone(4 - UserData::getInstance()->getUserStone());
    GameData::skillID = 1;
    tapCell(5, 5);
    // Cell (5, 5) is far from every edge, so the bomb's square is complete: 3 × 3 = 9.
    ASSERT_EQ(GameData::getInstance()->get_ClickPop_size(), 9);
    tapCell(5, 5);
    ASSERT_TRUE(GameData::is_remove);
    // Throws away the sounds of the two taps, so that the check below hears only the step.
    sounds();

    steps();
    EXPECT_TRUE(played(sounds(), "GK_zhadan"));
    // All 10 × 10 blocks are still there, and the stones below are still 4: nothing was removed
    // and nothing was charged.
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 100);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_FALSE(GameData::is_remove);
    EXPECT_EQ(GameData::money, 4);
    EXPECT_EQ(popAt(5, 5)->getChildByName("clickP"), nullptr);
    EXPECT_TRUE(loggedLine("down_allPop"));
}

TEST_F(BoardStepOrder, ABoardRecolourThatCannotBePaidOnlyLogsAndDisarms) {
    startQuietClassicBoard();
    UserData::getInstance()->addChangeAllColorPropNum(-UserData::getInstance()->getChangeAllColorPropNum());
    UserData::getInstance()->addUserStone(14 - UserData::getInstance()->getUserStone());
    std::vector<int> before;
    // Colours are kept in block-list order and compared position by position, so even a swap of
    // two colours would be found.
    for (const auto& pop : GameData::getInstance()->get_allPop()) before.push_back(pop->getColor());
    GameData::skillID = 3;

    // No tap is needed: the step itself carries out the armed board recolour, or here refuses it.
    steps();
    EXPECT_TRUE(loggedLine("no money to skillID3"));
    EXPECT_EQ(GameData::skillID, 0);
    EXPECT_EQ(GameData::money, 14);
    std::vector<int> after;
    for (const auto& pop : GameData::getInstance()->get_allPop()) after.push_back(pop->getColor());
    EXPECT_EQ(after, before);
}

TEST_F(BoardStepOrder, TheBannerRefusesTapsUntilItsLastSpriteIsPastMinus100) {
    startBoard(1);
    HelloWorld* layer = board();
    ASSERT_FALSE(layer->showSomeMove.empty());
    stage::Node* last = layer->showSomeMove.back().get();
    EXPECT_GT(last->getPositionX(), 640);
    float centreX = 0;
    bool stopped = false;
    int stepsTaken = 0;
    // The limit of 400 steps ends the loop even if the banner never leaves.
    while (!layer->showSomeMove.empty() && stepsTaken < 400) {
        EXPECT_FALSE(GameData::isCanComplet);
        // Both positions are read before the step. An unchanged front sprite afterwards means the
        // banner is pausing, and lastX tells where the last sprite stood just before the step that
        // dropped it.
        const float lastX = last->getPositionX();
        const float firstX = layer->showSomeMove.front()->getPositionX();
        steps();
        ++stepsTaken;
        if (!layer->showSomeMove.empty() && layer->showSomeMove.front()->getPositionX() == firstX) {
            stopped = true;
            centreX = firstX;
        }
        if (layer->showSomeMove.empty()) {
            // Together these pin the moment: before the final step the last sprite had not passed
            // -100, and after it, it had.
            EXPECT_GE(lastX, -100);
            EXPECT_LT(last->getPositionX(), -100);
        }
    }
    // It paused near the centre on its way.
    EXPECT_TRUE(stopped);
    EXPECT_LT(std::abs(centreX - 320), 15);
    // The step that drops the last sprite still refuses; the next one lets taps through.
    EXPECT_FALSE(GameData::isCanComplet);
    tapCell(5, 5);
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
    steps();
    EXPECT_TRUE(GameData::isCanComplet);
}

TEST_F(BoardStepOrder, TheTreasureClockStandsStillWhilePausedAndAtTheEnd) {
    // The counter is static and keeps its value from earlier boards. Starting at 0 makes the clock
    // tick on exactly the twentieth step.
    HelloWorld::time_index = 0;
    startBoard(2);
    HelloWorld* layer = board();
    EXPECT_TRUE(GameData::isCanComplet);
    EXPECT_EQ(layer->time_value, 60);
    steps(19);
    EXPECT_EQ(layer->time_value, 60);
    steps();
    EXPECT_EQ(layer->time_value, 59);
    EXPECT_EQ(GameData::timeValue, 59);

    GameData::isPause = true;
    // Running, the clock would lose five in 100 steps.
    steps(100);
    EXPECT_EQ(layer->time_value, 59);
    GameData::isPause = false;
    steps(20);
    EXPECT_EQ(layer->time_value, 58);

    // Leaves one tick to go, so twenty steps bring the clock to its end.
    layer->time_value = 1;
    GameData::score = 500;
    steps(20);
    EXPECT_EQ(layer->time_value, 0);
    EXPECT_TRUE(GameData::isDie);
    // The stored time is already back at 60 for the next game, while the layer's own clock stays
    // at 0.
    EXPECT_EQ(GameData::timeValue, 60);
    // Three more ticks' worth of steps: the finished clock must neither go below zero nor write
    // its value over the restored 60.
    steps(60);
    EXPECT_EQ(layer->time_value, 0);
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(BoardStepOrder, AnEmptyTreasureBoardAtTheEndOfTheClockIsNotJudgedLikeAClassicLevel) {
    startBoard(2);
    for (const auto& pop : GameData::getInstance()->get_allPop()) {
        // A block is held both in the block list and as a child of the board, so it has to leave
        // both to make the board empty.
        GameData::getInstance()->remove_onePop_ofAllPop(pop.get());
        board()->removeChild(pop.get());
    }
    board()->time_value = 1;
    GameData::score = 9000;
    steps(20);
    ASSERT_TRUE(GameData::isDie);
    steps(40);
    EXPECT_TRUE(GameData::isDie);
    // This line belongs to the verdict on a classic level, which an empty board at the end of a
    // game would otherwise resemble.
    EXPECT_FALSE(loggedLine("check isDie"));
}

// One outcome of a treasure game: the score when the clock runs out, then the dialog, sound and
// remaining score expected from it.
struct TreasureEnd {
    int score;
    int dialogTag;
    const char* sound;
    int scoreAfter;
};

class TreasureOutcome : public BoardFixture, public ::testing::WithParamInterface<TreasureEnd> {};

TEST_P(TreasureOutcome, TheClockAtZeroOpensTheDialogOfTheScore) {
    const TreasureEnd c = GetParam();
    startBoard(2);
    board()->time_value = 1;
    GameData::score = c.score;
    sounds();
    steps(20);
    EXPECT_TRUE(GameData::isDie);
    EXPECT_EQ(GameData::score, c.scoreAfter);
    EXPECT_TRUE(played(sounds(), c.sound));
    // A child at z-order 2 counts as the opened dialog. If there is none, the log must say that
    // the dialog with this tag is not available, so the choice of dialog is checked there.
    const bool opened = std::any_of(board()->getChildren().begin(), board()->getChildren().end(),
                                    [](const auto& child) { return child->getLocalZOrder() == 2; });
    EXPECT_TRUE(opened || loggedLine("dialog " + std::to_string(c.dialogTag) + " is not available"));
}

// The two scores sit on either side of the limit: 7000 still loses and is kept, 7001 wins and the
// score goes back to 0.
INSTANTIATE_TEST_SUITE_P(Scores, TreasureOutcome,
                         ::testing::Values(TreasureEnd{7000, 13, "TG_lose", 7000},
                                           TreasureEnd{7001, 14, "TG_success", 0}));

}  // namespace
