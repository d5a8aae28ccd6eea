/*
 * Checks what follows when the player gives up on the continue dialog: the failure dialog opens
 * over a game already reset, and its buttons lead to the mode choice, a new paid game or a gem
 * pack. The shared fixture hands the tests an open goOn_, and failDialog() finds the dialog that
 * its Button_close brings up.
 */
#include "dialogs/AccountDuoBaoFail.h"

#include "dialogs/AccountDuoBaoGoOn.h"
#include "stage/NotificationCenter.h"
#include "support/DialogFixture.h"

namespace {

TEST_F(DuoBaoDialogsTest, GivingUpShowsTheFailureDialogWithTheGameReset) {
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    EXPECT_EQ(goOn_->getParent(), nullptr);
    auto* fail = failDialog();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 10);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(DuoBaoDialogsTest, EitherFailureButtonGoesToTheModeChoice) {
    for (const char* name : {"Button_close", "Button_qd"}) {
        SCOPED_TRACE(name);
        startBoard(2);
        // The pass before ends on ChooseScene, so each pass needs a board and a continue dialog of
        // its own.
        goOn_ = open<AccountDuoBaoGoOn>(LayerTag::AccountDuoBaoGoOn);
        ASSERT_TRUE(press(goOn_.get(), "Button_close"));
        ASSERT_TRUE(press(failDialog(), name));
        settleScene();
        EXPECT_EQ(runningContent(), "ChooseScene");
    }
}

TEST_F(DuoBaoDialogsTest, TheFailureDialogShowsTheFinalScoreAndTheTreasureBest) {
    GameData::max_score = 9100;
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    auto* fail = failDialog();
    ASSERT_NE(fail, nullptr);
    // GameData::score is already 0 by now, so the dialog must hold its own copy of the 6400.
    EXPECT_EQ(fail->getScore(), 6400);
    auto* plate = findDeep(fail, "K_little4");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->getChildByName("score"), nullptr);
    ASSERT_NE(plate->getChildByName("best"), nullptr);
    EXPECT_EQ(digitsOf(plate->getChildByName("score")), "6400");
    EXPECT_EQ(digitsOf(plate->getChildByName("best")), "9100");
}

TEST_F(DuoBaoDialogsTest, PlayAgainPaysTheFeeAndStartsANewTreasureGameButNotAtTheGiveUpsTouch) {
    // Adds the difference, so the balance is exactly 36 whatever it was: from 50 it would add -14.
    UserData::getInstance()->addUserStone(36 - gems());
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    ASSERT_NE(failDialog(), nullptr);
    tap(centreOf(button(failDialog(), "Button_again")));  // at once: still the finger of the give-up
    EXPECT_EQ(gems(), 36);
    EXPECT_NE(failDialog(), nullptr);
    frames(30);
    ASSERT_TRUE(press(failDialog(), "Button_again"));
    EXPECT_EQ(gems(), 26);
    settleScene();
    EXPECT_EQ(runningContent(), "HelloWorld");
    EXPECT_EQ(GameData::mode, 2);
    EXPECT_EQ(GameData::score, 0);
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(DuoBaoDialogsTest, PlayAgainShortOfGemsOffersThePackThatSellsTheFee) {
    // 5 gems are below the fee of 10 (36 down to 26 in the test above), so nothing is taken.
    UserData::getInstance()->addUserStone(5 - gems());
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    frames(30);
    auto* fail = failDialog();
    ASSERT_TRUE(press(fail, "Button_again"));
    EXPECT_EQ(gems(), 5);
    bool pack = false;
    for (const auto& child : fail->getChildren()) pack = pack || child->typeName() == "ChooseceneXSLB";
    EXPECT_TRUE(pack);
}

}  // namespace
