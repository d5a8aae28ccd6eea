// The first-purchase pack opened from the mode choice.
#include "store/ShouChongLibaoLayer.h"

#include "app/SceneFactory.h"
#include "main/ChooseScene.h"
#include "main/GameControl.h"
#include "store/ChooseceneXSLB.h"
#include "support/StoreFixture.h"

namespace {

TEST_F(ModeChoicePacksTest, TheFirstPurchaseCloseButtonPulses) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    auto* close = findDeep(pack.get(), "Button_close");
    float largest = 0;
    for (int i = 0; i < 96; ++i) {
        frames();
        largest = std::max(largest, close->getScaleX());
    }
    EXPECT_NEAR(largest, 1.2f, 0.02f);
    EXPECT_NEAR(close->getScaleX(), 1.0f, 0.02f) << "back to its size after 1.6 s";
}

}  // namespace
