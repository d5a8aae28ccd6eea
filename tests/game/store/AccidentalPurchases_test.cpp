// No purchase by accident: a finger still on the screen when a paid button becomes touchable buys
// nothing. Each case is one a player hit: the second tap of a double tap lands on a button of the
// dialog the first one opened, or of the dialog beneath one that just closed, or a tap meant for the
// board lands on a dialog that opened by itself. A deliberate press a moment later still buys.

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/LateTouchGuard.h"
#include "dialogs/AccountCommonGoOn.h"
#include "dialogs/AccountDuoBaoGoOn.h"
#include "stage/ui/Widget.h"
#include "store/AccountCommonGoOnXSLB.h"
#include "store/ChooseceneXSLB.h"
#include "store/ShopLayer.h"
#include "support/StoreFixture.h"

namespace {

// Returns a paid or gem-spending button of dialog under point p, or null.
stage::ui::Button* buttonAt(stage::Node* root, stage::Vec2 p) {
    for (const auto& child : root->getChildren()) {
        if (auto* found = buttonAt(child.get(), p)) return found;
        auto* button = dynamic_cast<stage::ui::Button*>(child.get());
        if (!button || !button->isVisible() || !child->getParent()) continue;
        const stage::Rect box = button->getBoundingBox();
        const stage::Vec2 local = child->getParent()->convertToNodeSpace(p);
        if (box.containsPoint(local)) return button;
    }
    return nullptr;
}

// Returns node's box in world space.
stage::Rect worldBox(const stage::Node* node) {
    const stage::Rect box = node->getBoundingBox();
    const stage::Vec2 a = node->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const stage::Vec2 b = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Returns the centre of the part two nodes share on screen: where one finger presses both.
std::optional<stage::Vec2> sharedPoint(const stage::Node* a, const stage::Node* b) {
    const stage::Rect ra = worldBox(a), rb = worldBox(b);
    const float x0 = std::max(ra.getMinX(), rb.getMinX()), x1 = std::min(ra.getMaxX(), rb.getMaxX());
    const float y0 = std::max(ra.getMinY(), rb.getMinY()), y1 = std::min(ra.getMaxY(), rb.getMaxY());
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    return stage::Vec2{(x0 + x1) / 2, (y0 + y1) / 2};
}

class AccidentalPurchasesTest : public ModeChoicePacksTest {
  protected:
    // Touches down and up at p, twice, with one frame between: a double tap.
    void doubleTap(stage::Vec2 p) {
        tap(p);
        tap(p);
    }
    template <class Dialog>
    Dialog* dialogIn(stage::Node* parent) {
        for (const auto& child : parent->getChildren())
            if (auto* d = dynamic_cast<Dialog*>(child.get())) return d;
        return nullptr;
    }
};

TEST_F(AccidentalPurchasesTest, ADoubleTapOnShopBuysNoPackage) {
    waitOutTouchQuiet();
    const stage::Vec2 at = centreOf(button("Button_shop"));
    doubleTap(at);
    auto* shop = dialogIn<ShopLayer>(choose_.get());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(buttonAt(shop, at), nullptr) << "the second tap lands on a package";
    settlePayments();
    EXPECT_TRUE(requested().empty());
    waitOutTouchQuiet();
    tap(at);
    settlePayments();
    EXPECT_EQ(requested().size(), 1u) << "a press after a look buys";
}

TEST_F(AccidentalPurchasesTest, ADoubleTapOnTreasureShortOfGemsBuysNoPack) {
    UserData::getInstance()->addUserStone(5 - gems());
    // Where the pack's button lies over the treasure button.
    waitOutTouchQuiet();
    tap(centreOf(button("Button_dbms")));
    auto* opened = dialogIn<ChooseceneXSLB>(choose_.get());
    ASSERT_NE(opened, nullptr);
    const auto shared = sharedPoint(button("Button_dbms"), findDeep(opened, "Button_qd"));
    ASSERT_TRUE(shared) << "the pack's button lies over the treasure button";
    opened->removeFromParent();
    frames();
    waitOutTouchQuiet();
    doubleTap(*shared);
    auto* pack = dialogIn<ChooseceneXSLB>(choose_.get());
    ASSERT_NE(pack, nullptr);
    settlePayments();
    EXPECT_TRUE(requested().empty());
    EXPECT_EQ(gems(), 5);
    ASSERT_TRUE(tapIn(pack, "Button_qd"));
    settlePayments();
    EXPECT_EQ(requested(), std::vector<int>{2});
}

TEST_F(AccidentalPurchasesTest, ADoubleTapOnTheLowerPartOfContinueShortOfGemsBuysNoPack) {
    UserData::getInstance()->addUserStone(5 - gems());
    auto goOn = stage::ptr_cast<AccountCommonGoOn>(SceneFactory::createLayer(LayerTag::AccountCommonGoOn));
    ASSERT_NE(goOn, nullptr);
    choose_->addChild(goOn, 2);
    frames();
    waitOutTouchQuiet();
    auto* continueButton = findDeep(goOn.get(), "Button_jx");
    const stage::Rect box = continueButton->getBoundingBox();
    const stage::Vec2 at = continueButton->getParent()->convertToWorldSpace(
        {box.getMidX(), box.getMinY() + box.size.height / 6});
    doubleTap(at);
    settlePayments();
    EXPECT_NE(dialogIn<AccountCommonGoOnXSLB>(goOn.get()), nullptr) << "the first tap opens the pack";
    EXPECT_TRUE(requested().empty());
    EXPECT_EQ(gems(), 5);
}

TEST_F(AccidentalPurchasesTest, TapsOnTheBoardAsTheClockRunsOutBuyNoSeconds) {
    auto goOn = stage::ptr_cast<AccountDuoBaoGoOn>(SceneFactory::createLayer(LayerTag::AccountDuoBaoGoOn));
    ASSERT_NE(goOn, nullptr);
    // The dialog opens by itself between two taps of a player still playing.
    choose_->addChild(goOn, 2);
    frames();
    const stage::Vec2 at = centreOf(findDeep(goOn.get(), "Button_jx"));
    for (int i = 0; i < 50; ++i) tap(at);  // most of a second of tapping
    settlePayments();
    EXPECT_TRUE(requested().empty());
    frames(12);
    tap(at);
    settlePayments();
    EXPECT_EQ(requested(), std::vector<int>{11}) << "a second after it opened, a press buys";
}

TEST_F(AccidentalPurchasesTest, ASecondTapMeantForAPackThatClosedBuysNothingBeneathIt) {
    UserData::getInstance()->addUserStone(5 - gems());
    auto goOn = stage::ptr_cast<AccountCommonGoOn>(SceneFactory::createLayer(LayerTag::AccountCommonGoOn));
    ASSERT_NE(goOn, nullptr);
    choose_->addChild(goOn, 2);
    frames();
    ASSERT_TRUE(tapIn(goOn.get(), "Button_jx"));
    auto* pack = dialogIn<AccountCommonGoOnXSLB>(goOn.get());
    ASSERT_NE(pack, nullptr);
    const auto shared = sharedPoint(findDeep(pack, "Button_qd"), findDeep(goOn.get(), "Button_jx"));
    ASSERT_TRUE(shared) << "the pack's button lies over the continue";
    const stage::Vec2 at = *shared;
    waitOutTouchQuiet();
    // One press that pays, the pack closes on its success, a second press follows.
    tap(at);
    settlePayments();
    ASSERT_EQ(dialogIn<AccountCommonGoOnXSLB>(goOn.get()), nullptr);
    const int afterPurchase = gems();
    tap(at);
    frames();
    EXPECT_EQ(gems(), afterPurchase) << "the continue beneath spent no gems";
    EXPECT_EQ(requested(), std::vector<int>{2});
}

TEST_F(AccidentalPurchasesTest, ATouchThatBeganBeforeTheButtonWasTouchableNeverPressesIt) {
    auto pack = openFrom("Button_LBshouchong");
    ASSERT_NE(pack, nullptr);
    auto* payButton = findDeep(pack.get(), "Button_qd");
    const stage::Vec2 at = centreOf(payButton);
    director_->touchBegan(at);  // at once: quiet
    waitOutTouchQuiet();
    director_->touchEnded(at);
    settlePayments();
    EXPECT_TRUE(requested().empty());
}

}  // namespace
