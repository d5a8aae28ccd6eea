/*
 * Drives the common base of the gift packs through a probe subclass that writes down which hooks
 * the base calls. The path under test runs from the pay button through a request to a posted
 * result: success calls SendReward, then EndReward, and closes the pack, while other results leave
 * it open. A pack reacts only to the answer to its own request.
 */
#include "store/BaseLibaoLayer.h"

#include <string>
#include <vector>

#include "support/StoreFixture.h"

namespace {

// A pack that records what the base asks of it.
class ProbePack : public BaseLibaoLayer {
  public:
    static stage::Ptr<ProbePack> create() { return stage::createWith<ProbePack>(); }
    bool init() override { return loadLayout("LB_da.csb"); }
    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_18Ygm"; }
    // Item 9 is what the tests later expect to find among the requests.
    void clickPay() override { requestPay(9); }
    // The return value decides who handles the closing: true leaves the dialog to the subclass,
    // false lets the base remove it.
    bool clickClose() override {
        calls.push_back("close");
        return keepOnClose;
    }
    // Only records the call and grants no goods, so a change in the balance must come from
    // elsewhere.
    void SendReward() override { calls.push_back("send"); }
    void EndReward() override { calls.push_back("end"); }

    std::vector<std::string> calls;
    bool keepOnClose = false;
};

class BaseLibaoLayerTest : public StoreTest {
  protected:
    stage::Ptr<ProbePack> open(int z = 0) {
        auto pack = ProbePack::create();
        EXPECT_NE(pack, nullptr);
        scene_->addChild(pack, z);
        frames();
        return pack;
    }

    // Taps the pay button and lets the payment settle. The answer has to be chosen before this
    // call.
    void pay(ProbePack* pack) {
        ASSERT_TRUE(tapIn(pack, "Button_18Ygm"));
        settlePayments();
    }
};

TEST_F(BaseLibaoLayerTest, TheCloseButtonIsTagZeroAndThePayButtonTagOne) {
    auto pack = open();
    EXPECT_EQ(findDeep(pack.get(), "Button_close")->getTag(), 0);
    EXPECT_EQ(findDeep(pack.get(), "Button_18Ygm")->getTag(), 1);
}

TEST_F(BaseLibaoLayerTest, ASuccessOfItsOwnRequestGrantsFollowsUpAndCloses) {
    auto pack = open();
    pay(pack.get());
    EXPECT_EQ(requested(), std::vector<int>{9});
    EXPECT_EQ(pack->calls, (std::vector<std::string>{"send", "end"}));
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_FALSE(pack->isAwaitingPayment());
    // Posts a second success after the pack has closed. The count of calls must stay at two.
    postResult(0);
    EXPECT_EQ(pack->calls.size(), 2u) << "a closed pack grants nothing more";
}

TEST_F(BaseLibaoLayerTest, AFailedOrCancelledPaymentLeavesItOpenToPayAgain) {
    for (int result : {1, 2}) {
        SCOPED_TRACE(result);
        auto pack = open();
        answerWith(result);
        pay(pack.get());
        EXPECT_TRUE(pack->calls.empty());
        EXPECT_NE(pack->getParent(), nullptr);
        EXPECT_FALSE(pack->isAwaitingPayment());
        // The same pack is paid again, this time with success, which shows that the failed attempt
        // left no wait behind.
        answerWith(0);
        pay(pack.get());
        EXPECT_EQ(pack->calls, (std::vector<std::string>{"send", "end"}));
    }
}

TEST_F(BaseLibaoLayerTest, AResultItDidNotAskForGrantsNothing) {
    auto pack = open();
    // A success arrives although the pack never sent a request.
    postResult(0);
    EXPECT_TRUE(pack->calls.empty());
    EXPECT_NE(pack->getParent(), nullptr);
}

TEST_F(BaseLibaoLayerTest, OfTwoOpenPacksOnlyTheOneThatAskedGrants) {
    auto below = open(1);
    auto above = open(2);
    // Both packs are open when the result is posted, but only the upper one has a request pending.
    pay(above.get());
    EXPECT_EQ(above->calls, (std::vector<std::string>{"send", "end"}));
    EXPECT_TRUE(below->calls.empty());
    EXPECT_NE(below->getParent(), nullptr);
}

TEST_F(BaseLibaoLayerTest, AWaitingPackIgnoresCloseUntilTheWaitIsOverAndALateSuccessOnlyGrants) {
    auto pack = open();
    const int bombs = UserData::getInstance()->getBoomPropNum();
    // Holds the answer back long enough for the pack to become leavable while the order is still
    // open.
    sfunityoffline::setPayDelay(60);
    ASSERT_TRUE(tapIn(pack.get(), "Button_18Ygm"));
    // Ignored while the pack waits, and without reaching clickClose: the final list holds one
    // "close", from the second tap.
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    EXPECT_NE(pack->getParent(), nullptr);
    waitUntilLeavable();
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    EXPECT_EQ(pack->getParent(), nullptr);
    answerOrder(lastOrder(), 0);
    EXPECT_EQ(pack->calls, std::vector<std::string>{"close"}) << "no follow-up for a pack that left";
    // The five bombs arrive although SendReward was not called, so a late grant does not need the
    // pack.
    EXPECT_EQ(UserData::getInstance()->getBoomPropNum(), bombs + 5);
    // A leftover observer would let a later result reach a pack that is gone.
    EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("BuyResult"), 0u);
}

TEST_F(BaseLibaoLayerTest, CloseRemovesTheDialogUnlessTheSubclassDealtWithIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        auto pack = open();
        pack->keepOnClose = keep;
        ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
        EXPECT_EQ(pack->calls, std::vector<std::string>{"close"});
        EXPECT_EQ(pack->getParent() != nullptr, keep);
        // Clears the pack that stayed open on the keep pass.
        pack->removeFromParent();
    }
}

TEST_F(BaseLibaoLayerTest, TouchesBelowThePackDoNotReachTheScene) {
    int below = 0;
    auto touches = stage::EventListenerTouchOneByOne::create();
    // The comma operator counts the touch and then returns true to claim it.
    touches->onTouchBegan = [&](stage::Touch*, stage::Event*) { return ++below, true; };
    director_->eventDispatcher().addEventListenerWithSceneGraphPriority(touches, scene_.get());
    auto pack = open();
    tap({20, 20});
    EXPECT_EQ(below, 0);
}

}  // namespace
