/*
 * Drives the continue dialog through its purchase: Button_jx places an order, the answer arrives
 * later, and a paid one replaces the scene with a 15 second board that keeps the score of 6400.
 * The tests steer the offline payment library through its delay and mode, then deliver results
 * with answerOrder() for one order or with answerPayments(). A dialog waiting for its answer also
 * holds back Button_close for a time, and an answer that comes after it has left is paid out in
 * gems.
 */
#include "dialogs/AccountDuoBaoGoOn.h"

#include "dialogs/AccountDuoBaoFail.h"
#include "stage/NotificationCenter.h"
#include "support/DialogFixture.h"

namespace {

TEST_F(DuoBaoDialogsTest, ContinueButtonsGetTheirTags) {
    EXPECT_EQ(button(goOn_.get(), "Button_close")->getTag(), AccountDuoBaoGoOn::Close);
    EXPECT_EQ(button(goOn_.get(), "Button_jx")->getTag(), AccountDuoBaoGoOn::Continue);
}

TEST_F(DuoBaoDialogsTest, APaidContinueStartsAFifteenSecondBoardWithTheSameScore) {
    sfunityoffline::setPayDelay(60);  // the test answers in the library's place, once it has looked
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    EXPECT_NE(goOn_->getParent(), nullptr) << "the dialog stays open while the payment runs";
    auto* oldScene = director_->getRunningScene();
    answerOrder(lastOrder(), 0);
    settleScene();
    EXPECT_NE(director_->getRunningScene(), oldScene);
    EXPECT_EQ(runningContent(), "HelloWorld");
    EXPECT_EQ(GameData::timeValue, 15);
    EXPECT_EQ(GameData::score, 6400);
}

TEST_F(DuoBaoDialogsTest, AFailedOrCancelledPurchaseLeavesTheDialogOpenAndTheGameAsItWas) {
    // Both outcomes run on the same dialog, so the second pass also proves that a failed purchase
    // leaves Button_jx usable.
    for (auto mode : {sfunityoffline::PayMode::Fail, sfunityoffline::PayMode::Cancel}) {
        sfunityoffline::setPayMode(mode);
        auto* scene = director_->getRunningScene();
        ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
        const int clock = GameData::timeValue;
        answerPayments();
        settleScene();
        EXPECT_EQ(director_->getRunningScene(), scene);
        EXPECT_NE(goOn_->getParent(), nullptr);
        EXPECT_EQ(GameData::timeValue, clock);
        EXPECT_EQ(GameData::score, 6400);
    }
    // The player may try again: this time it goes through.
    sfunityoffline::setPayMode(sfunityoffline::PayMode::Success);
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    answerPayments();
    EXPECT_EQ(GameData::timeValue, 15);
}

TEST_F(DuoBaoDialogsTest, AResultForSomebodyElsesPurchaseGrantsNothing) {
    auto* scene = director_->getRunningScene();
    // Button_jx was not pressed, so the dialog has no order of its own and must ignore the result;
    // the clock stays at 60 and does not become 15.
    SDKManager::getInstance()->PayResult(0);
    settleScene();
    EXPECT_EQ(director_->getRunningScene(), scene);
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(DuoBaoDialogsTest, OnePurchaseRunsAtATime) {
    sfunityoffline::setPayDelay(0.5);
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    // The second press lands while the first order is still unanswered, and must not add another.
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 1);
    answerPayments();
    EXPECT_EQ(GameData::timeValue, 15);
}

TEST_F(DuoBaoDialogsTest, GivingUpWaitsForThePaymentUntilTheWaitIsOver) {
    sfunityoffline::setPayDelay(60);
    ASSERT_TRUE(press(goOn_.get(), "Button_jx"));
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    EXPECT_EQ(failDialog(), nullptr) << "the continue waits for its answer";
    waitUntilLeavable();
    ASSERT_TRUE(press(goOn_.get(), "Button_close"));
    // Drops the test's own reference, so nothing here keeps the closed dialog alive when the
    // answer comes.
    goOn_.reset();
    const int order = lastOrder();
    const int before = UserData::getInstance()->getUserStone();
    answerOrder(order, 0);
    settleScene();
    EXPECT_NE(failDialog(), nullptr);
    EXPECT_EQ(GameData::timeValue, 60) << "no seconds for a game that is over";
    EXPECT_EQ(UserData::getInstance()->getUserStone() - before, 30) << "the 2-yuan package's gems instead";
    // A count of exactly 1 shows that the order is made good once and not repeated.
    EXPECT_EQ(logCount("SDKManager: order " + std::to_string(order) +
                       " (product 11) paid after its dialog had left; 30 gems granted instead"),
              1);
    EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount(SDKManager::s_PayResultMes), 0u);
}

TEST_F(DuoBaoDialogsTest, ACancelledPressOnlyClicks) {
    // The click sounds when the touch begins, but the button acts on release, which a cancelled
    // touch never reaches.
    director_->touchBegan(centreOf(button(goOn_.get(), "Button_close")));
    director_->touchCancelled();
    frames();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"pop/sound/btn_click.mp3"});
    EXPECT_NE(goOn_->getParent(), nullptr);
    EXPECT_EQ(failDialog(), nullptr);
}

TEST_F(DuoBaoDialogsTest, TouchesMeantForTheBoardAreSwallowed) {
    auto* block = blockOfAGroup();
    ASSERT_NE(block, nullptr);
    // A tap that reached this block would select its group, so an empty selection shows that the
    // dialog took the touch.
    tap(centreOf(block));
    EXPECT_EQ(GameData::getInstance()->get_ClickPop_size(), 0);
}

}  // namespace
