// The value pack.
#include "store/ChaoZhiLibaoLayer.h"

#include "app/SceneFactory.h"
#include "state/Pop.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/XianShiLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Closing must leave three things alone: the running scene, the balance of 36 gems and the flag
// that marks the value pack as bought.
TEST_F(BoardPacksTest, ClosingTheValuePackGrantsNothingAndReturnsToTheSceneBeneath) {
    auto pack = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    frames();
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
    EXPECT_EQ(gems(), 36);
    EXPECT_FALSE(UserData::getInstance()->getIsBuyChaozi());
}

// The exit button is pressed twice, first on a pack not yet bought and then on one opened after
// the purchase, so neither state may disable it.
TEST_F(BoardPacksTest, TheValuePackExitButtonAsksToQuitWithOrWithoutAPurchase) {
    auto pack = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(pack.get(), "Button_tc"));
    settlePayments();
    EXPECT_EQ(exitQuestions(), 1);
    EXPECT_NE(pack->getParent(), nullptr) << "answered no: the offer stays";
    ASSERT_TRUE(tapIn(pack.get(), "Button_8Ygm"));
    settlePayments();
    // An ASSERT, because the second half means nothing unless the purchase went through.
    ASSERT_TRUE(UserData::getInstance()->getIsBuyChaozi());
    auto again = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(again.get(), "Button_tc"));
    settlePayments();
    // The counter is cumulative: one question before the purchase and one after it.
    EXPECT_EQ(exitQuestions(), 2);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
}

}  // namespace
