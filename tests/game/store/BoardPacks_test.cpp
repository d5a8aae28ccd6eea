// The limited-time packs over the board and over the classic continue dialog.
#include "app/SceneFactory.h"
#include "board/Pop.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/ChaoZhiLibaoLayer.h"
#include "store/XianShiLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Adds one helper to the store fixture, which puts a pack of a given type on a given parent so
// that a test can tap it.
class BoardPacksTest : public StoreTest {
  protected:
    // Builds the layer through the factory and casts it to the type the caller expects, so a tag
    // wired to another class shows up as a null result. The check is an EXPECT because an ASSERT
    // returns nothing and cannot stand in a function that returns a value. A null pack is still
    // returned, after one failure has been recorded.
    template <class Pack>
    stage::Ptr<Pack> open(LayerTag tag, stage::Node* parent) {
        auto pack = stage::ptr_cast<Pack>(SceneFactory::createLayer(tag));
        EXPECT_NE(pack, nullptr);
        if (pack) parent->addChild(pack, 2);
        frames();
        return pack;
    }
};

TEST_F(BoardPacksTest, TheBoardPackWaitsForTheAnswerThenGrantsAndReturnsToTheBoard) {
    // The two flags are set as opposites in each pass, so the pack is bought once with a level in
    // play and once without.
    for (bool levelInPlay : {true, false}) {
        SCOPED_TRACE(levelInPlay);
        GameData::isCanBuyXianShi = levelInPlay;
        GameData::isPlayToMoney = !levelInPlay;
        // Read again in each pass, since the purchase of the first pass has replaced the running
        // scene.
        auto* scene = director_->getRunningScene();
        auto pack = open<XianShiLibaoLayer>(LayerTag::XianShiLibao, scene);
        const int before = gems();
        // The delay of 0.3 s outlasts the three frames run after the tap, so the checks there see
        // the pack while its order is still open.
        sfunityoffline::setPayDelay(0.3);
        ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
        frames(3);
        EXPECT_EQ(director_->getRunningScene(), scene) << "still waiting for the answer";
        EXPECT_NE(pack->getParent(), nullptr);
        settlePayments();
        frames();
        // Compared with the balance of this pass, because the gems of the first purchase are still
        // there in the second.
        EXPECT_EQ(gems(), before + 180);
        EXPECT_EQ(runningContent(), "HelloWorld");
        // The new board has the same content name as the old one, so the pointer is what shows
        // that the scene was replaced.
        EXPECT_NE(director_->getRunningScene(), scene);
        sfunityoffline::setPayDelay(0);
    }
}

TEST_F(BoardPacksTest, ClosingTheBoardPackResumesALevelInPlay) {
    for (bool levelInPlay : {true, false}) {
        SCOPED_TRACE(levelInPlay);
        GameData::isCanBuyXianShi = levelInPlay;
        GameData::isPlayToMoney = !levelInPlay;
        auto* scene = director_->getRunningScene();
        auto pack = open<XianShiLibaoLayer>(LayerTag::XianShiLibao, scene);
        // An empty list would look the same whether kept or cleared, so at least one block is put
        // in before the comparison.
        if (GameData::getInstance()->get_allPop_size() == 0)
            GameData::getInstance()->add_onePop_ofAllPop(Pop::create(2).get());
        // Plain auto makes a copy, which stays as it was when the close button changes the list.
        const auto blocks = GameData::getInstance()->get_allPop();
        ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
        // The next board honours the flag as it is set up: a level in play keeps its blocks.
        EXPECT_FALSE(GameData::isPlayToMoney);
        // Equal lists are expected for a level in play and different ones otherwise, so one line
        // covers both passes.
        EXPECT_EQ(GameData::getInstance()->get_allPop() == blocks, levelInPlay);
        frames();
        EXPECT_EQ(runningContent(), "HelloWorld");
        EXPECT_NE(director_->getRunningScene(), scene);
        EXPECT_TRUE(requested().empty());
    }
}

TEST_F(BoardPacksTest, TheBoardPackStaysOpenAfterAFailedPayment) {
    auto pack = open<XianShiLibaoLayer>(LayerTag::XianShiLibao, scene_.get());
    // Result 1 is a failed payment; the starting balance of 36 must come through unchanged.
    answerWith(1);
    ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
    settlePayments();
    frames();
    EXPECT_EQ(gems(), 36);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
    EXPECT_NE(pack->getParent(), nullptr);
}

TEST_F(BoardPacksTest, TheContinuePackReturnsToTheDialogBeneathWhetherBoughtOrClosed) {
    auto continueDialog = BaseLayer::create();
    scene_->addChild(continueDialog, 1);
    // Both passes use the same dialog, so the second one also shows that it still works as a
    // parent after a pack has closed above it.
    for (bool buy : {false, true}) {
        SCOPED_TRACE(buy);
        auto pack = open<AccountCommonGoOnXSLB>(LayerTag::AccountCommonGoOnXSLB, continueDialog.get());
        ASSERT_TRUE(tapIn(pack.get(), buy ? "Button_qd" : "Button_close"));
        settlePayments();
        frames();
        EXPECT_EQ(pack->getParent(), nullptr);
        EXPECT_EQ(director_->getRunningScene(), scene_.get());
        EXPECT_EQ(continueDialog->getParent(), scene_.get());
    }
    // Closing adds nothing and buying adds 180, so 36 + 0 + 180 = 216.
    EXPECT_EQ(gems(), 216);
}

TEST_F(BoardPacksTest, ClosingTheValuePackGrantsNothingAndReturnsToTheSceneBeneath) {
    auto pack = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    frames();
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
    EXPECT_EQ(gems(), 36);
    EXPECT_FALSE(UserData::getInstance()->getIsBuyChaozi());
}

TEST_F(BoardPacksTest, TheValuePackExitButtonAsksToQuitWithOrWithoutAPurchase) {
    auto pack = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(pack.get(), "Button_tc"));
    settlePayments();
    // The exit question is answered through the payment settling step, and the answer here is no,
    // so the pack can be used again below.
    EXPECT_EQ(exitQuestions(), 1);
    EXPECT_NE(pack->getParent(), nullptr) << "answered no: the offer stays";
    ASSERT_TRUE(tapIn(pack.get(), "Button_8Ygm"));
    settlePayments();
    ASSERT_TRUE(UserData::getInstance()->getIsBuyChaozi());
    auto again = open<ChaoZhiLibaoLayer>(LayerTag::ChaoZhiLibao, scene_.get());
    ASSERT_TRUE(tapIn(again.get(), "Button_tc"));
    settlePayments();
    // The count runs on from the first question, so 2 means one more was asked by the pack opened
    // after the purchase.
    EXPECT_EQ(exitQuestions(), 2);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
}

}  // namespace
