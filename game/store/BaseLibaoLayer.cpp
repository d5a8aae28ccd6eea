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

bool BaseLibaoLayer::loadLayout(const char* file) {
    if (!BaseLayer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load(file);
    return rootNode != nullptr;
}

void BaseLibaoLayer::onEnter() {
    BaseLayer::onEnter();
    auto handler = [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); };
    bindMenuButton(rootNode.get(), getCloseButtonName(), Close, handler);
    bindMenuButton(rootNode.get(), getRechargeButtonName(), Recharge, handler);
    stage::NotificationCenter::getInstance()->addObserver(
        this, SDKManager::s_PayResultMes, [this](stage::Ref* object) {
            auto* code = dynamic_cast<stage::Integer*>(object);
            if (code) PayResult(code->getValue());
        });
    if (!rootNode->getParent()) addChild(rootNode);
}

void BaseLibaoLayer::onExit() {
    stopObserving();
    BaseLayer::onExit();
}

BaseLibaoLayer::~BaseLibaoLayer() {
    stopObserving();
}

void BaseLibaoLayer::stopObserving() {
    if (stage::Director::getInstance())
        stage::NotificationCenter::getInstance()->removeObserver(this, SDKManager::s_PayResultMes);
}

void BaseLibaoLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Recharge:
            clickPay();
            break;
        case Close:
            if (!clickClose()) removeFromParent();
            break;
        default:
            break;
    }
}

void BaseLibaoLayer::requestPay(int productCode) {
    // One purchase at a time: a second press before the answer would charge twice for one grant.
    if (awaitingPayment_) {
        stage::log("pack: payment of product %d already under way", productCode);
        return;
    }
    awaitingPayment_ = true;
    SDKManager::getInstance()->PayMoney(productCode);
}

void BaseLibaoLayer::PayResult(int resultCode) {
    // Only the first answer after this dialog's own request counts; any other result was asked for
    // elsewhere (or already taken).
    if (!awaitingPayment_) return;
    awaitingPayment_ = false;
    if (resultCode != 0) return;
    stage::Ptr<BaseLibaoLayer> keepAlive(this);  // the follow-up may take the dialog's scene away
    SendReward();
    EndReward();
    removeFromParent();
}
