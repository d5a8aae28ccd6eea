/*
 * Ties a dialog to one order of the payment bridge by its id, 0 meaning none. A request opens the
 * order, dims the collected buttons, lays a badge over the pressed one and schedules the close
 * button's return; taking the matching result undoes this, and a leaving dialog releases the
 * order. Whether the wait goes on is asked of the bridge each time, not stored here.
 */
#include "store/PurchaseWait.h"

#include <functional>

#include "stage/Action.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/ui/Widget.h"
#include "store/SDKManager.h"

namespace {

// Buttons of a waiting dialog are drawn at this opacity.
constexpr uint8_t kDimmedOpacity = 110;
constexpr const char* kCloseName = "Button_close";
constexpr const char* kLeaveTimer = "purchaseWaitLeave";
constexpr const char* kWaitingName = "PayWaiting";
constexpr const char* kWaitingImage = "ui/pay_waiting.png";
constexpr const char* kSpinnerImage = "ui/pay_spinner.png";
// One turn of the spinner, in seconds.
constexpr float kSpinnerTurn = 1.0f;

// Goes on below a button too, so nested buttons are found; node must not be null.
void collectButtons(stage::Node* node, std::vector<stage::Ptr<stage::Node>>& out) {
    for (const auto& child : node->getChildren()) {
        if (dynamic_cast<stage::ui::Button*>(child.get())) out.push_back(child);
        collectButtons(child.get(), out);
    }
}

}  // namespace

bool PurchaseWait::request(stage::Node* dialog, stage::Node* root, int productCode, stage::Node* pressed) {
    if (isWaiting()) {
        stage::log("%s: product %d not asked for, order %d is still waiting", dialog->typeName().c_str(),
                   productCode, orderId_);
        return false;
    }
    // The bridge posts the result from a queued main-thread call, so the id is stored before
    // takeResult compares it.
    orderId_ = SDKManager::getInstance()->PayMoney(productCode, dialog);
    buttons_.clear();
    if (root) collectButtons(root, buttons_);
    dim(true);
    showWaiting(pressed);
    // The node owns the scheduled step, so it ends with the dialog.
    dialog->scheduleOnce([this](float) { undimClose(); }, static_cast<float>(SDKManager::kLeaveAfterSeconds),
                         kLeaveTimer);
    return true;
}

// Succeeds only while the bridge is posting a result, as settlingOrder is null otherwise. Taking
// it also keeps the bridge from paying gems in place of board goods.
bool PurchaseWait::takeResult() {
    const Order* order = SDKManager::getInstance()->settlingOrder();
    if (!order || orderId_ == 0 || order->id != orderId_) return false;
    SDKManager::getInstance()->noteResultTaken();
    orderId_ = 0;
    dim(false);
    hideWaiting();
    return true;
}

bool PurchaseWait::isWaiting() const {
    // The id outlasts the order between its settling and the posting of its result, so a nonzero
    // id alone does not mean waiting.
    return orderId_ != 0 && SDKManager::getInstance()->isOrderOpen(orderId_);
}

bool PurchaseWait::mayLeave() const {
    return !isWaiting() || SDKManager::getInstance()->orderAge(orderId_) >= SDKManager::kLeaveAfterSeconds;
}

bool PurchaseWait::ignores(stage::Ref* sender, int closeTag) const {
    if (!isWaiting()) return false;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (node && node->getTag() == closeTag && mayLeave()) return false;
    return true;
}

// With the id cleared, a later result is no longer taken here, and the bridge pays board goods in
// gems.
void PurchaseWait::release() {
    if (orderId_ != 0) SDKManager::getInstance()->releaseOrder(orderId_);
    orderId_ = 0;
    buttons_.clear();
    hideWaiting();
}

void PurchaseWait::dim(bool on) {
    for (const auto& button : buttons_) button->setOpacity(on ? kDimmedOpacity : 255);
}

void PurchaseWait::undimClose() {
    if (!isWaiting()) return;
    for (const auto& button : buttons_)
        if (button->getName() == kCloseName) button->setOpacity(255);
}

void PurchaseWait::showWaiting(stage::Node* pressed) {
    hideWaiting();
    // The badge is optional: without a pressed button, a parent or the image, the order waits with
    // dimmed buttons alone.
    stage::Node* parent = pressed ? pressed->getParent() : nullptr;
    if (!parent) return;
    auto badge = stage::Sprite::create(kWaitingImage);
    if (!badge) return;
    // Beside the button rather than in it: the dimmed button would dim its caption too.
    badge->setPosition(pressed->getPosition());
    badge->setScale(pressed->getScale());
    if (auto spin = stage::Sprite::create(kSpinnerImage)) {
        const auto size = badge->getContentSize();
        // Both coordinates come from the height, so the badge's width does not move the spinner: a
        // height of 60 gives x 33, y 30.
        spin->setPosition({size.height * 0.55f, size.height / 2});
        spin->runAction(stage::RepeatForever::create(stage::RotateBy::create(kSpinnerTurn, 360)));
        badge->addChild(spin);
    }
    parent->addChild(badge, pressed->getLocalZOrder() + 1, kWaitingName);
    waiting_ = badge;
}

void PurchaseWait::hideWaiting() {
    if (waiting_) waiting_->removeFromParent();
    waiting_.reset();
}
