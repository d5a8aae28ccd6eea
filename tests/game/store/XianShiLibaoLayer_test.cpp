// The limited-time pack over the board.
#include "store/XianShiLibaoLayer.h"

#include "app/SceneFactory.h"
#include "state/Pop.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/ChaoZhiLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

TEST_F(BoardPacksTest, TheBoardPackWaitsForTheAnswerThenGrantsAndReturnsToTheBoard) {
    for (bool levelInPlay : {true, false}) {
        SCOPED_TRACE(levelInPlay);
        auto* scene = director_->getRunningScene();
        auto pack = openGemPack(levelInPlay);
        const int before = gems();
        sfunityoffline::setPayDelay(0.3);
        ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
        frames(3);
        EXPECT_EQ(director_->getRunningScene(), scene) << "still waiting for the answer";
        EXPECT_NE(pack->getParent(), nullptr);
        settlePayments();
        frames();
        EXPECT_EQ(gems(), before + 180);
        EXPECT_EQ(runningContent(), "HelloWorld");
        EXPECT_NE(director_->getRunningScene(), scene);
        sfunityoffline::setPayDelay(0);
    }
}

TEST_F(BoardPacksTest, ClosingTheBoardPackResumesALevelInPlay) {
    for (bool levelInPlay : {true, false}) {
        SCOPED_TRACE(levelInPlay);
        auto* scene = director_->getRunningScene();
        auto pack = openGemPack(levelInPlay);
        if (GameData::getInstance()->get_allPop_size() == 0)
            GameData::getInstance()->add_onePop_ofAllPop(Pop::create(2).get());
        const auto blocks = GameData::getInstance()->get_allPop();
        ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
        // The next board honours the flag as it is set up: a level in play keeps its blocks.
        EXPECT_FALSE(GameData::isPlayToMoney);
        EXPECT_EQ(GameData::getInstance()->get_allPop() == blocks, levelInPlay);
        frames();
        EXPECT_EQ(runningContent(), "HelloWorld");
        EXPECT_NE(director_->getRunningScene(), scene);
        EXPECT_TRUE(requested().empty());
    }
}

TEST_F(BoardPacksTest, TheBoardPackStaysOpenAfterAFailedPayment) {
    auto pack = open<XianShiLibaoLayer>(LayerTag::XianShiLibao, scene_.get());
    answerWith(1);
    ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
    settlePayments();
    frames();
    EXPECT_EQ(gems(), 36);
    EXPECT_EQ(director_->getRunningScene(), scene_.get());
    EXPECT_NE(pack->getParent(), nullptr);
}

}  // namespace
