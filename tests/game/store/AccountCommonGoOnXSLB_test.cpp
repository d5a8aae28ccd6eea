// The limited-time pack over the classic continue dialog.
#include "store/AccountCommonGoOnXSLB.h"

#include "app/SceneFactory.h"
#include "state/Pop.h"
#include "store/ChaoZhiLibaoLayer.h"
#include "store/XianShiLibaoLayer.h"
#include "support/StoreFixture.h"

namespace {

// Opens the pack over a plain layer twice, closing it first and buying second. Either way only the
// pack goes, and the scene and the dialog beneath stay.
TEST_F(BoardPacksTest, TheContinuePackReturnsToTheDialogBeneathWhetherBoughtOrClosed) {
    auto continueDialog = BaseLayer::create();
    scene_->addChild(continueDialog, 1);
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
    // Checked once after both passes, so the total includes one purchase and nothing from the
    // closed pack.
    EXPECT_EQ(gems(), 216);
}

}  // namespace
