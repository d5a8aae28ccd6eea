/*
 * Plays the treasure wheel over a treasure board: entering refills the clock, a spin pays its
 * prize, and each way out ends in the mode choice. The fixture sets the game state before it
 * creates the wheel, because the wheel acts on that state when it enters the stage.
 */
#include "rewards/DuobaoTurntableSystem.h"

#include "app/SceneFactory.h"
#include "state/GameData.h"
#include "support/RewardsFixture.h"

namespace {

// The treasure wheel over a finished treasure board.
class DuobaoTurntableSystemTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        GameData::mode = 2;
        // Emptied first, so that the 60 seen later can come from the wheel alone.
        GameData::timeValue = 0;
        // Spins used on the daily wheel do not hold the treasure wheel back.
        settings().setIntegerForKey("DaZhuanPanUseNum", 3);
        auto wheel = SceneFactory::createLayer(LayerTag::DuobaoTurntable);
        wheel_ = stage::ptr_cast<DuobaoTurntableSystem>(wheel);
        ASSERT_NE(wheel_, nullptr);
        scene_->addChild(wheel_, 10);
        frames();
    }

    // One button serves both steps: the first press spins, and a press after the spin claims.
    void press() { tap(centreOf(toggleOf(wheel_.get()))); }

    stage::Ptr<DuobaoTurntableSystem> wheel_;
};

TEST_F(DuobaoTurntableSystemTest, EnteringTheStageRefillsTheTreasureClock) {
    EXPECT_EQ(GameData::timeValue, 60);
}

TEST_F(DuobaoTurntableSystemTest, ItSpinsWhateverTheDailyCountAndCountsTheSpin) {
    seedForPrize(7);
    const Goods before = goods();
    press();
    ASSERT_TRUE(spinToTheEnd(wheel_.get()));
    EXPECT_EQ(goods() - before, (Goods{0, 5, 0, 0}));
    EXPECT_EQ(litBoxes(wheel_.get()), std::vector<int>{9});
    // The spin is added to the 3 already used, giving 4, though that number does not stop it.
    EXPECT_EQ(settings().getIntegerForKey("DaZhuanPanUseNum"), 4);
}

TEST_F(DuobaoTurntableSystemTest, ClaimingOrClosingLeadsToANewModeChoice) {
    for (const char* how : {"claim", "close", "close mid-spin"}) {
        SCOPED_TRACE(how);
        const std::string way = how;
        if (way == "claim") {
            press();
            ASSERT_TRUE(spinToTheEnd(wheel_.get()));
            press();
        } else {
            // Twenty frames in, the wheel is still turning, and closing has to work all the same.
            if (way == "close mid-spin") {
                press();
                frames(20);
            }
            ASSERT_TRUE(tapIn(wheel_.get(), "Button_close"));
        }
        frames();
        EXPECT_EQ(runningContent(), "ChooseScene");
        // Back over a treasure board for the next way out.
        scene_ = BaseScene::create();
        director_->replaceScene(scene_);
        frames();
        wheel_ = DuobaoTurntableSystem::create();
        scene_->addChild(wheel_, 10);
        frames();
    }
}

}  // namespace
