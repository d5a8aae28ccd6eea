// The end of a classic level: detection, sweep, end bonus paid in 100-point steps and the verdict.

#include "board/Logic.h"
#include "support/BoardFixture.h"

namespace {

class BoardLevelEnd : public BoardFixture {
  protected:
    // A classic board holding only the two bottom rows given (column 1 first); everything else
    // empty.
    void startWithBottomRow(const std::string& bottom, const std::string& second = "") {
        startBoard(1);
        waitForBanner();
        std::vector<std::string> rows(8, std::string(10, '.'));
        rows.push_back(second + std::string(10 - second.size(), '.'));
        rows.push_back(bottom + std::string(10 - bottom.size(), '.'));
        paint(rows);
    }

    // Plays the pair at the bottom left and runs until the removal and its collapse are over.
    void playThePair() {
        tapCell(1, 1);
        tapCell(1, 1);
        for (int i = 0; i < 10 && GameData::is_remove; ++i) steps();
        ASSERT_FALSE(GameData::is_remove);
    }

    // Runs steps until the board is empty and the level is no longer over; returns how many.
    int runOutTheEnd() {
        int n = 0;
        while ((GameData::isDie || GameData::getInstance()->get_allPop_size() > 0) && n < 400) {
            steps();
            ++n;
        }
        return n;
    }
};

struct Leftover {
    const char* bottomRow;
    const char* secondRow;
    int left;
    int gained;  // the bonus, rounded up to whole 100s
};

class EndBonus : public BoardLevelEnd, public ::testing::WithParamInterface<Leftover> {};

TEST_P(EndBonus, TheBonusForTheBlocksLeftIsPaidInWholeHundreds) {
    const Leftover c = GetParam();
    startWithBottomRow(c.bottomRow, c.secondRow);
    playThePair();
    ASSERT_TRUE(GameData::isDie);
    EXPECT_FALSE(GameData::isCanBuyXianShi);
    EXPECT_EQ(board()->awardSocre, std::max(0, 2000 - 20 * c.left * c.left));
    ASSERT_NE(board()->getChildByName("lastText"), nullptr);
    ASSERT_NE(board()->getChildByName("awardText"), nullptr);
    EXPECT_EQ(childrenTagged(600001, 600019),
              static_cast<int>(std::to_string(c.left).size() + std::to_string(board()->awardSocre).size()));

    runOutTheEnd();
    EXPECT_EQ(GameData::score, 20 + c.gained);
    EXPECT_EQ(board()->awardSocre <= 0, true);
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 0);
    // The panel stays, with the count the level ended on and nothing more to pay.
    EXPECT_NE(board()->getChildByName("lastText"), nullptr);
    EXPECT_EQ(childrenTagged(600001, 600019), static_cast<int>(std::to_string(c.left).size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, EndBonus,
                         ::testing::Values(Leftover{"11", "", 0, 2000}, Leftover{"112", "", 1, 2000},
                                           Leftover{"1123232", "", 5, 1500},
                                           Leftover{"1123232323", "..32", 10, 0}));

TEST_F(BoardLevelEnd, AFullBonusIsPaidOneHundredAStepAndJudgedOneAndAHalfSecondsLater) {
    startWithBottomRow("11");
    playThePair();
    ASSERT_TRUE(GameData::isDie);
    for (int i = 1; i < 20; ++i) {
        steps();
        EXPECT_EQ(GameData::score, 20 + 100 * i) << "step " << i;
        EXPECT_TRUE(GameData::isDie);
    }
    stage::Log::clear();
    // The last hundred and the end of the level come on the same step.
    steps();
    EXPECT_EQ(GameData::score, 2020);
    EXPECT_FALSE(GameData::isDie);
    frames(84);
    EXPECT_FALSE(loggedLine("check isDie"));
    frames(10);
    EXPECT_TRUE(loggedLine("check isDie"));
}

TEST_F(BoardLevelEnd, TheFirstLevelEndWaitsSixteenStepsBeforeTheSweepAndALaterOneDoesNot) {
    startWithBottomRow("1123");
    playThePair();
    ASSERT_TRUE(GameData::isDie);
    int waited = 0;
    while (!GameData::is_remove && waited < 40) {
        steps();
        ++waited;
    }
    EXPECT_EQ(waited, 16);

    // The counter carries over to the next board, so the next level end sweeps at once.
    runOutTheEnd();
    frames(100);
    GameData::score = 0;
    startWithBottomRow("1123");
    playThePair();
    ASSERT_TRUE(GameData::isDie);
    steps();
    EXPECT_TRUE(GameData::is_remove);
}

struct Verdict {
    int level;
    int scoreBefore;  // the pair and the full bonus add 2020
    int dialogTag;
    int levelAfter;
};

class LevelVerdict : public BoardLevelEnd, public ::testing::WithParamInterface<Verdict> {};

TEST_P(LevelVerdict, TheScoreAgainstTheTargetPicksTheDialogAndTheNextLevel) {
    const Verdict c = GetParam();
    GameData::guanka = c.level;
    GameData::score = c.scoreBefore;
    startWithBottomRow("11");
    GameData::isPlayToMoney = true;
    playThePair();
    sounds();
    runOutTheEnd();
    // The wait before the verdict shows how the level went, with its sound.
    const bool passed = c.levelAfter != c.level;
    auto* banner = dynamic_cast<stage::Sprite*>(board()->getChildByName("levelEndBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->getTextureFile().find(passed ? "levelClear.png" : "levelMissed.png"),
              std::string::npos);
    EXPECT_TRUE(played(sounds(), passed ? "GK_levelClear.mp3" : "GK_levelMissed.mp3"));
    stage::Log::clear();
    frames(100);
    ASSERT_TRUE(loggedLine("check isDie"));
    EXPECT_EQ(board()->getChildByName("levelEndBanner"), nullptr) << "the dialog takes its place";
    EXPECT_EQ(UserData::getInstance()->getPTMaxScore(), c.scoreBefore + 2020);
    EXPECT_EQ(GameData::guanka, c.levelAfter);
    EXPECT_EQ(loggedLine("Die...."), c.levelAfter == c.level);
    if (c.levelAfter != c.level) {
        EXPECT_FALSE(GameData::isPlayToMoney);
    }
    const bool opened = std::any_of(board()->getChildren().begin(), board()->getChildren().end(),
                                    [](const auto& child) { return child->getLocalZOrder() == 2; });
    EXPECT_TRUE(opened || loggedLine("dialog " + std::to_string(c.dialogTag) + " is not available"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LevelVerdict,
                         ::testing::Values(Verdict{1, 0, 6, 2},           // 2020 ≥ 1000, odd level
                                           Verdict{2, 980, 10, 3},        // exactly 3000, even level
                                           Verdict{2, 979, 9, 2},         // one point short
                                           Verdict{18, 51980, 10, 19}));  // exactly 54000

struct Pick {
    const char* swatch;
    bool ends;
};

class SingleRecolourEnd : public BoardLevelEnd, public ::testing::WithParamInterface<Pick> {};

TEST_P(SingleRecolourEnd, ALevelEndsWhenTheRecolourLeavesNoPair) {
    startWithBottomRow("11");
    waitOutTouchQuietFrozen();
    tap(board()->getChildByTag(5002)->getPosition());
    ASSERT_EQ(GameData::skillID, 2);
    tapCell(1, 1);
    stage::Node* swatch = board()->getChildByName(GetParam().swatch);
    ASSERT_NE(swatch, nullptr);
    waitOutTouchQuietFrozen();
    tap(swatch->getPosition());
    EXPECT_EQ(GameData::isDie, GetParam().ends);
    EXPECT_EQ(board()->getChildByName("lastText") != nullptr, GetParam().ends);
    if (!GetParam().ends) return;
    // The sweep takes the two leftovers and the verdict follows.
    runOutTheEnd();
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 0);
    frames(100);
    EXPECT_TRUE(loggedLine("check isDie"));
}

INSTANTIATE_TEST_SUITE_P(Swatches, SingleRecolourEnd,
                         ::testing::Values(Pick{"changeRed", true}, Pick{"changeGreen", false}),
                         [](const auto& test) { return std::string(test.param.swatch); });

TEST_F(BoardLevelEnd, ABoardRecolourThatLeavesNoPairEndsTheLevel) {
    startWithBottomRow("11");
    UserData::getInstance()->addChangeAllColorPropNum(20);
    // The colours are random: recolour until the pair is split; each step must agree with the board.
    waitOutTouchQuietFrozen();
    for (int tries = 0; tries < 20 && !GameData::isDie; ++tries) {
        tap(board()->getChildByTag(5003)->getPosition());
        steps();
        ASSERT_EQ(GameData::skillID, 0);
        const bool pairLeft = popAt(1, 1)->getColor() == popAt(1, 2)->getColor();
        EXPECT_EQ(GameData::isDie, !pairLeft);
    }
    ASSERT_TRUE(GameData::isDie);
    EXPECT_NE(board()->getChildByName("lastText"), nullptr);
    runOutTheEnd();
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 0);
}

}  // namespace
