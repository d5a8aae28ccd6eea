/*
 * Extends the base pack with an exit button that has its own tag and handler. The handler asks
 * ignoresTouch() first, as the base's does, so a pack that is already leaving cannot start the
 * exit.
 */
#include "store/ChaoZhiLibaoLayer.h"

#include "app/MenuButtons.h"
#include "profile/ProductGoods.h"
#include "store/SDKManager.h"

namespace {

// Follows the base's Close (0) and Recharge (1), so the three tags stay distinct.
constexpr int kExitTag = 2;

}  // namespace

stage::Ptr<ChaoZhiLibaoLayer> ChaoZhiLibaoLayer::create() {
    return stage::createWith<ChaoZhiLibaoLayer>();
}

bool ChaoZhiLibaoLayer::init() {
    return loadLayout("LB_chaozhi.csb");
}

void ChaoZhiLibaoLayer::onEnter() {
    BaseLibaoLayer::onEnter();
    bindButton("Button_tc", kExitTag, &ChaoZhiLibaoLayer::exitTouchEvent);
}

void ChaoZhiLibaoLayer::exitTouchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (ignoresTouch(sender, type)) return;
    // The tag's value is not compared, because this handler is bound to the exit button alone.
    if (releasedButtonTag(sender, type)) SDKManager::getInstance()->EndGame();
}

void ChaoZhiLibaoLayer::clickPay() {
    requestPay(codeOf(ProductId::ValuePack));
}

bool ChaoZhiLibaoLayer::clickClose() {
    removeFromParent();
    return true;
}
