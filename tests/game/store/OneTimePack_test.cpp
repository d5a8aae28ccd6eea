// The one-time packs opened from the mode choice hide their buttons once bought, and no dialog offers a
// pack the player owns.
#include "store/OneTimePack.h"

#include "app/SceneFactory.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "store/ChooseceneXSLB.h"
#include "store/SDKManager.h"
#include "store/ShouChongLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

TEST_F(ModeChoicePacksTest, BuyingAOneTimePackHidesItsButtonAtOnce) {
    struct Case {
        const char* button;
        const char* key;
        const char* other;
        int gems;
    };
    const Case cases[] = {{"Button_LBshouchong", "IsBuyShouChong", "Button_LBxinshou", 120},
                          {"Button_LBxinshou", "IsBuyXinshou", nullptr, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = gems();
        auto pack = openFrom(c.button);
        ASSERT_NE(pack, nullptr);
        ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
        settlePayments();
        EXPECT_EQ(gems(), before + c.gems);
        EXPECT_TRUE(settings().getBoolForKey(c.key));
        EXPECT_FALSE(button(c.button)->isVisible());
        if (c.other) {
            EXPECT_TRUE(button(c.other)->isVisible()) << "the other pack is still on offer";
        }
        EXPECT_EQ(pack->getParent(), nullptr);
    }
}

TEST_F(ModeChoicePacksTest, ClosingAOneTimePackKeepsItsButton) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_TRUE(button("Button_LBshouchong")->isVisible());
    EXPECT_FALSE(settings().getBoolForKey("IsBuyShouChong"));
}

TEST_F(ModeChoicePacksTest, APackThePlayerOwnsIsNeverOffered) {
    const std::pair<LayerTag, const char*> cases[] = {{LayerTag::ShouChongLibao, "IsBuyShouChong"},
                                                      {LayerTag::XinShouLibao, "IsBuyXinshou"},
                                                      {LayerTag::ChaoZhiLibao, "IsBuyChaozi"}};
    for (const auto& [tag, key] : cases) {
        SCOPED_TRACE(key);
        EXPECT_NE(SceneFactory::createLayer(tag), nullptr) << "offered while not owned";
        settings().setBoolForKey(key, true);
        EXPECT_EQ(SceneFactory::createLayer(tag), nullptr);
        EXPECT_EQ(SceneFactory::openLayer(choose_.get(), tag, 12), nullptr);
    }
}

TEST_F(ModeChoicePacksTest, APackGrantedOnReturnToTheForegroundHidesItsButton) {
    sfunityoffline::setPayMode(sfunityoffline::PayMode::AfterRestart);
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
    settlePayments();
    pack->removeFromParent();  // as when the process died under the open pack
    ASSERT_TRUE(button("Button_LBshouchong")->isVisible());
    SDKManager::resetInstance();  // the answer went with the process; the library kept the charge
    SDKManager::getInstance()->restoreUnfinishedPurchases();
    frames();
    EXPECT_TRUE(settings().getBoolForKey("IsBuyShouChong"));
    EXPECT_FALSE(button("Button_LBshouchong")->isVisible());
}

}  // namespace
