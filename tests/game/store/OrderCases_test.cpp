// Purchases that used to go astray: answers reaching the wrong dialog, a pack closed before its answer,
// a paid button taking a double tap meant for the free one, and double presses that paid twice.

#include "app/DialogFlow.h"
#include "app/SceneFactory.h"
#include "dialogs/AccountCommonGoOn.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "profile/ProfileKeys.h"
#include "state/Rules.h"
#include "support/DialogFixture.h"

namespace {

// A snapshot of the gems and the three props. Tests subtract an earlier one from a later one to
// see exactly what an answer granted; a loss comes out negative.
struct Holdings {
    int gems = 0, bombs = 0, oneColour = 0, allColour = 0;
    bool operator==(const Holdings&) const = default;
    Holdings operator-(const Holdings& o) const {
        return {gems - o.gems, bombs - o.bombs, oneColour - o.oneColour, allColour - o.allColour};
    }
};

// Lets a failed comparison print the four counts. It has to stay in the namespace of Holdings,
// where the test library finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{gems " << h.gems << ", bombs " << h.bombs << ", one " << h.oneColour << ", all "
               << h.allColour << "}";
}

// Gives each test control over when and in which order answers arrive, which is what these cases
// turn on.
class OrderCasesTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        sfunityoffline::setPayDelay(60);  // the test answers each order itself, in any order
    }

    static Holdings holdings() {
        auto* p = UserData::getInstance();
        return {p->getUserStone(), p->getBoomPropNum(), p->getChangeOneColorPropNum(),
                p->getChangeAllColorPropNum()};
    }

    // Opens the dialog for tag on the running scene, as the mode choice and the wheel do.
    stage::Node* openOnScene(LayerTag tag, int z = 0) {
        auto* dialog = SceneFactory::openLayer(director_->getRunningScene(), tag, z);
        frames();
        return dialog;
    }

    // Shows the mode choice (without the day's sign-in and the wheel that opens after it).
    void startModeChoice() {
        UserData::getInstance();
        // Set before the scene is created, so that the wheel counts as used when the mode choice
        // looks at it.
        stage::UserDefault::getInstance()->setIntegerForKey(ProfileKey::DaZhuanPanUseNum, 1);
        GameControl::getInstance()->IsFistLoadGameToday();
        auto scene = SceneFactory::createScene(SceneTag::Choose);
        // The first scene of a run has nothing to replace and must be started with runWithScene.
        if (director_->getRunningScene())
            director_->replaceScene(scene);
        else
            director_->runWithScene(scene);
        frames(2);
    }

    // Taps the centre of the named button of dialog twice before the next frame.
    void doubleTap(stage::Node* dialog, const std::string& name) {
        auto* b = button(dialog, name);
        ASSERT_NE(b, nullptr) << name;
        const auto at = centreOf(b);
        waitOutTouchQuiet();
        director_->touchBegan(at);
        director_->touchEnded(at);
        director_->touchBegan(at);
        director_->touchEnded(at);
        frames();
    }
};

TEST_F(OrderCasesTest, TwoWaitingDialogsEachGetTheirOwnAnswer) {
    startModeChoice();
    // With today's sign-in marked as done, the dialog shows the paid claim-all button instead of
    // the free one.
    stage::UserDefault::getInstance()->setBoolForKey(ProfileKey::IsMarktoday, true);
    auto* mark = openOnScene(LayerTag::Mark);
    ASSERT_TRUE(press(mark, "Button_qblq"));
    // Read straight after the press, before the next dialog places an order of its own.
    const int signIn = lastOrder();
    // The big pack opens above the waiting sign-in, as the wheel opens it.
    auto* bigPack = openOnScene(LayerTag::DaLibao, 5);
    ASSERT_TRUE(press(bigPack, "Button_18Ygm"));
    const int pack = lastOrder();
    // The test has no meaning unless the two orders can be told apart.
    ASSERT_NE(signIn, pack);
    const Holdings before = holdings();
    // Result 0 is a success and 1 a failure. The lower dialog is answered first, while the other
    // one lies above it and also waits.
    answerOrder(signIn, 0);
    answerOrder(pack, 1);
    EXPECT_EQ(holdings() - before, (Holdings{180, 2, 3, 4})) << "the seven sign-in days, no big pack";
    EXPECT_NE(bigPack->getParent(), nullptr) << "a failed big pack stays open";
}

TEST_F(OrderCasesTest, AShopReopenedAfterAWaitGetsTheGemsOfThePackageThatWasPaid) {
    startModeChoice();
    auto* shop = openOnScene(LayerTag::Shop);
    ASSERT_TRUE(press(shop, "Button_2Y"));
    const int paid = lastOrder();
    // The shop cannot be closed straight after an order; once this wait is over it can, although
    // no answer has come.
    waitUntilLeavable();
    ASSERT_TRUE(press(shop, "Button_close"));
    shop = openOnScene(LayerTag::Shop);
    ASSERT_TRUE(press(shop, "Button_10Y"));
    const int failed = lastOrder();
    const int before = gems();
    // The first shop is gone by now. The order it placed must still bring the gems of its own
    // package, and the failed one from the new shop must bring none.
    answerOrder(paid, 0);
    answerOrder(failed, 1);
    // Exactly the 30 gems of the first package; any other amount would mean that the answer was
    // matched to the package chosen last.
    EXPECT_EQ(gems() - before, 30);
}

TEST_F(OrderCasesTest, TheBackKeyRestsWhileADialogWaitsForItsAnswer) {
    startModeChoice();
    auto* shop = openOnScene(LayerTag::Shop);
    ASSERT_TRUE(press(shop, "Button_2Y"));
    const auto countPacks = [this] {
        long packs = 0;
        // The comparison yields 0 or 1, so the sum counts the value packs on the running scene.
        for (const auto& child : director_->getRunningScene()->getChildren())
            packs += child->typeName() == "ChaoZhiLibaoLayer";
        return packs;
    };
    // The back key is tried at once and again after the wait. The wait at the end of the second
    // pass also leaves the shop ready to be closed below.
    for (bool waitedLong : {false, true}) {
        director_->keyReleased(stage::KEY_BACK);
        frames();
        EXPECT_EQ(countPacks(), 0) << (waitedLong ? "after the wait too" : "while waiting");
        waitUntilLeavable();
    }
    ASSERT_TRUE(press(shop, "Button_close"));
    director_->keyReleased(stage::KEY_BACK);
    frames();
    EXPECT_EQ(countPacks(), 1) << "once the shop has gone the back key offers the value pack again";
}

TEST_F(OrderCasesTest, TheValuePacksExitButtonRestsWhileItsOrderWaits) {
    startModeChoice();
    auto* pack = openOnScene(LayerTag::ChaoZhiLibao, 12);
    ASSERT_TRUE(press(pack, "Button_8Ygm"));
    ASSERT_EQ(sfunityoffline::pendingAnswers(), 1);
    // The press itself succeeds; what must not change is the number of answers still due.
    ASSERT_TRUE(press(pack, "Button_tc"));
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 1) << "no exit question while the purchase waits";
    // A failed payment keeps the pack open, so its exit button can be pressed once more.
    answerOrder(lastOrder(), 1);
    ASSERT_TRUE(press(pack, "Button_tc"));
    // The count goes from 1 to 2, so answering the order by hand did not take it off the count,
    // and the question adds one.
    EXPECT_EQ(sfunityoffline::pendingAnswers(), 2) << "the exit question once the answer has come";
}

TEST_F(OrderCasesTest, TheBoardPackAnsweredAfterItsCloseWasPressedGrantsTheGems) {
    startBoard(1);
    auto* pack = openOnScene(LayerTag::XianShiLibao);
    ASSERT_TRUE(press(pack, "Button_qd"));
    ASSERT_TRUE(press(pack, "Button_close"));
    // Closing during the wait must not remove the pack, which still has to receive its answer.
    EXPECT_NE(pack->getParent(), nullptr) << "the pack waits for its answer";
    const int before = gems();
    answerOrder(lastOrder(), 0);
    settleScene();
    EXPECT_EQ(gems() - before, 180);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

TEST_F(OrderCasesTest, ADoubleTapOnAFreeButtonDoesNotPressThePaidOneThatTakesItsPlace) {
    // The sign-in's claim turns into claim-all and the card flip into open-all, on the same spot.
    struct Case {
        const char* what;
        bool onBoard;
        LayerTag tag;
        const char* freeButton;
        const char* paidButton;
    };
    // The two rows differ in where the dialog opens, but in both a paid button takes over the spot
    // of a free one.
    const Case cases[] = {
        {"sign-in", false, LayerTag::Mark, "Button_lqjl", "Button_qblq"},
        {"card flip", true, LayerTag::AccountCommonOuShu, "Button_fyz", "Button_qd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onBoard)
            startBoard(1);
        else
            startModeChoice();
        stage::UserDefault::getInstance()->setBoolForKey(ProfileKey::IsMarktoday, false);
        auto* dialog = openOnScene(c.tag, 5);
        // Order numbers rise by one, so the last number before the taps is the base for both
        // checks below.
        const int orders = lastOrder();
        // Taken while the free button is still there; the second tap uses the same point and so
        // lands on its successor.
        const auto at = centreOf(button(dialog, c.freeButton));
        tap(at);
        frames(8);  // the second tap of a double tap, 0.15 s after the first
        tap(at);
        EXPECT_EQ(lastOrder(), orders) << "the paid button ignores the second tap";
        // Another 24 frames, 0.4 s, take the next press out of the double tap.
        frames(24);
        ASSERT_TRUE(press(dialog, c.paidButton));
        EXPECT_EQ(lastOrder(), orders + 1) << "a deliberate press pays";
    }
}

TEST_F(OrderCasesTest, TwoPressesOfTheClassicContinueInOneFramePayAndCutTheScoreOnce) {
    startBoard(1);
    GameData::score = 1000;
    auto continueDialog = open<AccountCommonGoOn>(LayerTag::AccountCommonGoOn);
    const int before = gems();
    // The classic continue must be affordable, or an unchanged balance would say nothing about
    // double payment.
    ASSERT_GE(before, AccountCommonGoOn::kPrice);
    doubleTap(continueDialog.get(), "Button_jx");
    settleScene();
    EXPECT_EQ(gems(), before - AccountCommonGoOn::kPrice);
    // One cut takes 200 of the 1000 points; a second would leave less than 800.
    EXPECT_EQ(GameData::score, 800);
}

TEST_F(OrderCasesTest, TwoTapsOnTheTreasureButtonInOneFrameTakeTheFeeOnce) {
    startModeChoice();
    auto* choose = director_->getRunningScene();
    const int before = gems();
    // With the fee in hand the button goes straight to the board instead of offering a pack, so
    // both taps aim at the fee.
    ASSERT_GE(before, rules::kTreasureFee);
    doubleTap(choose, "Button_dbms");
    settleScene();
    EXPECT_EQ(gems(), before - rules::kTreasureFee);
    EXPECT_EQ(runningContent(), "HelloWorld");
}

}  // namespace
