/*
 * Covers the failure dialog, reached in each test by pressing the close button of the continue
 * dialog that the fixture has opened. It checks the scores shown, the reset of the game state, and
 * where each of its three buttons leads. The dialog exists only after that press, so it is looked
 * up on the board afterwards.
 */
#include "dialogs/AccountCommonFail.h"

#include "dialogs/AccountCommonGoOn.h"
#include "store/GameStone.h"
#include "support/DialogFixture.h"

namespace {

TEST_F(CommonDialogsTest, GivingUpShowsTheFinalAndBestScoresWithTheGameReset) {
    UserData::getInstance()->setPTMaxScore(48210);
    // Has to be set before the press, since giving up hands this score to the dialog and then
    // clears it.
    GameData::score = 3705;
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    EXPECT_EQ(goOn_->getParent(), nullptr);
    auto* fail = childOf<AccountCommonFail>(board_);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 10);
    EXPECT_EQ(fail->getScore(), 3705);
    auto* plate = findDeep(fail, "K_little4");
    ASSERT_NE(plate, nullptr);
    auto* score = plate->getChildByName("score");
    auto* best = plate->getChildByName("best");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(digitsOf(score), "3705");
    EXPECT_EQ(digitsOf(best), "48210");
    EXPECT_EQ(score->getPosition(), stage::Vec2(303, 56));
    EXPECT_EQ(best->getPosition(), stage::Vec2(82, 56));
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::guanka, 1);
    EXPECT_FALSE(GameData::isPlayToMoney);
}

// Confirming and closing lead to the same place, so both names run through one body.
TEST_F(CommonDialogsTest, EitherFailureButtonGoesToTheModeChoice) {
    for (const char* name : {"Button_qd", "Button_close"}) {
        SCOPED_TRACE(name);
        startBoard(1);
        goOn_ = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
        ASSERT_TRUE(press(goOn_.get(), "Button_close"));
        auto* fail = childOf<AccountCommonFail>(board_);
        ASSERT_NE(fail, nullptr);
        ASSERT_TRUE(press(fail, name));
        settleScene();
        EXPECT_EQ(runningContent(), "ChooseScene");
    }
}

// The fixture leaves level 3 and score 1001, so 1 and 0 here come from the reset on giving up and
// must survive the start of the new game.
TEST_F(CommonDialogsTest, PlayAgainStartsANewClassicGameFromTheFirstLevel) {
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    auto* fail = childOf<AccountCommonFail>(board_);
    ASSERT_NE(fail, nullptr);
    ASSERT_TRUE(press(fail, "Button_again"));
    settleScene();
    EXPECT_EQ(runningContent(), "HelloWorld");
    EXPECT_EQ(GameData::mode, 1);
    EXPECT_EQ(GameData::guanka, 1);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::getInstance()->get_allPop_size(), 100) << "a fresh deal, no kept blocks";
}

}  // namespace
