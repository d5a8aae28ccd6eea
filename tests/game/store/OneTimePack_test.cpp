// The one-time packs opened from the mode choice hide their buttons once bought.
#include "store/OneTimePack.h"

#include "app/SceneFactory.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "store/ChooseceneXSLB.h"
#include "store/ShouChongLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Buys both packs one after the other on one mode choice. Each must add its own gems, set its own
// key, hide its own button and leave the scene.
TEST_F(ModeChoicePacksTest, BuyingAOneTimePackHidesItsButtonAtOnce) {
    struct Case {
        const char* button;
        const char* key;
        const char* other;
        int gems;
    };
    // The first row names the second pack as the one still on offer. The second row has null
    // there, because the first pack is already bought by then.
    const Case cases[] = {{"Button_LBshouchong", "IsBuyShouChong", "Button_LBxinshou", 120},
                          {"Button_LBxinshou", "IsBuyXinshou", nullptr, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = gems();
        auto pack = openFrom(c.button);
        ASSERT_NE(pack, nullptr);
        ASSERT_TRUE(tapIn(pack.get(), "Button_qd"));
        settlePayments();
        // Measured from the balance at the start of this pass, so the 120 gems of the first pack
        // do not count towards the 40 of the second.
        EXPECT_EQ(gems(), before + c.gems);
        EXPECT_TRUE(settings().getBoolForKey(c.key));
        EXPECT_FALSE(button(c.button)->isVisible());
        if (c.other) {
            EXPECT_TRUE(button(c.other)->isVisible()) << "the other pack is still on offer";
        }
        EXPECT_EQ(pack->getParent(), nullptr);
    }
}

// Without a purchase the button must stay visible and the key false, so that the pack can be
// opened again.
TEST_F(ModeChoicePacksTest, ClosingAOneTimePackKeepsItsButton) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(tapIn(pack.get(), "Button_close"));
    EXPECT_EQ(pack->getParent(), nullptr);
    EXPECT_TRUE(button("Button_LBshouchong")->isVisible());
    EXPECT_FALSE(settings().getBoolForKey("IsBuyShouChong"));
}

}  // namespace
