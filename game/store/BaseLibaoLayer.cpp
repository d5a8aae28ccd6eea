/*
 * Runs a pack's dialog from entry to one of two ends: a released close button, or a payment result
 * that the wait object accepts as the answer to this dialog's own order. Both ends pass
 * beginLeaving() before they act, and ignoresTouch() drops touches once the dialog is leaving.
 * Subclasses plug in through the button names, clickPay() and the three hooks run on closing and
 * on success.
 */
#include "store/BaseLibaoLayer.h"

#include "app/MenuButtons.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/Layout.h"
#include "store/SDKManager.h"

bool BaseLibaoLayer::clickClose() {
    return false;
}

void BaseLibaoLayer::SendReward() {}

void BaseLibaoLayer::EndReward() {}

void BaseLibaoLayer::onEnter() {
    BaseLayer::onEnter();
    bindButton(getCloseButtonName(), Close, &BaseLibaoLayer::touchEvent);
    bindButton(getRechargeButtonName(), Recharge, &BaseLibaoLayer::touchEvent);
    observeUntilExit(SDKManager::s_PayResultMes, [this](stage::Ref* object) {
        // A notification whose object is not an Integer carries no result code and is passed over.
        if (auto* code = dynamic_cast<stage::Integer*>(object)) PayResult(code->getValue());
    });
    payGuard_.watch(this, quietOnOpening());
    showLayout();
}

void BaseLibaoLayer::onExit() {
    wait_.release();
    BaseLayer::onExit();
}

bool BaseLibaoLayer::ignoresTouch(stage::Ref* sender, stage::ui::TouchEventType type) const {
    if (isLeaving()) return true;
    if (!wait_.ignores(sender, Close)) return false;
    // A tap sends several touch events; logging only the ended one keeps it to one line a tap.
    if (type == stage::ui::TouchEventType::ENDED)
        stage::debug("%s: waiting for the payment", typeName().c_str());
    return true;
}

void BaseLibaoLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (ignoresTouch(sender, type)) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    // Only the pay button is held back by the guard, so the close button answers during the quiet
    // time too.
    if (node && node->getTag() == Recharge && payGuard_.ignores(type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Recharge:
            clickPay();
            break;
        case Close:
            if (!beginLeaving()) return;
            if (!clickClose()) removeFromParent();
            break;
        default:
            break;
    }
}

void BaseLibaoLayer::requestPay(int productCode) {
    wait_.request(this, rootNode.get(), productCode,
                  stage::ui::findByName(rootNode.get(), getRechargeButtonName()));
}

void BaseLibaoLayer::PayResult(int resultCode) {
    // The bridge has granted a success's goods already; this dialog only follows up on its own order.
    if (!wait_.takeResult()) return;
    // The code is tested before beginLeaving(): a failed order must not mark the dialog as
    // leaving, or its buttons would ignore every later touch.
    if (resultCode != 0 || !beginLeaving()) return;
    stage::Ptr<BaseLibaoLayer> keepAlive(this);  // the follow-up may take the dialog's scene away
    // Comes first, while the dialog still has its place in the scene, which EndReward() may
    // replace.
    SendReward();
    EndReward();
    removeFromParent();
}
