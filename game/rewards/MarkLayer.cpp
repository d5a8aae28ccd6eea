#include "rewards/MarkLayer.h"

#include <cstdio>

#include "app/MenuButtons.h"
#include "profile/ProductGoods.h"
#include "profile/UserData.h"
#include "rewards/TurntableSystem.h"
#include "stage/Director.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/Layout.h"
#include "store/SDKManager.h"

namespace {

// The calendar has seven days, each with a check mark "Icon_duihao_<day>" on the root.
constexpr int kCalendarDays = 7;

void setUsable(stage::Node* node, bool usable) {
    if (!node) return;
    node->setVisible(usable);
    if (auto* widget = dynamic_cast<stage::ui::Widget*>(node)) widget->setTouchEnabled(usable);
}

}  // namespace

stage::Ptr<MarkLayer> MarkLayer::create() {
    return stage::createWith<MarkLayer>();
}

bool MarkLayer::init() {
    return loadLayout("Mark.csb");
}

void MarkLayer::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    bindButton("K_big1/Button_close", Close, &MarkLayer::touchEvent);
    const bool claimed = UserData::getInstance()->isMarkToday();
    bindButton("Button_lqjl", Claim, &MarkLayer::touchEvent);
    bindButton("Button_qblq", ClaimAll, &MarkLayer::touchEvent);
    // The sign-in opens by itself on the day's first visit, as the player taps their way in.
    claimAllGuard_.watch(this, LateTouchGuard::kQuietOnItsOwnSeconds);
    showClaimed(claimed);
    UpadateShowGou();
    observeUntilExit(SDKManager::s_PayResultMes, [this](stage::Ref* result) { PayResult(result); });
}

void MarkLayer::showClaimed(bool claimed) {
    setUsable(rootNode->getChildByTag(Claim), !claimed);
    setUsable(rootNode->getChildByTag(ClaimAll), claimed);
}

void MarkLayer::onExit() {
    // Off the stage the dialog follows up on nothing; a waiting order still grants through the bridge.
    wait_.release();
    BaseLayer::onExit();
}

void MarkLayer::UpadateShowGou() {
    const int days = UserData::getInstance()->getAreadyMarkDay();
    for (int i = 0; i < days && i < kCalendarDays; ++i) {
        char name[50] = {};
        std::snprintf(name, sizeof name, "Icon_duihao_%d", i);
        if (auto* mark = rootNode->getChildByName(name)) mark->setVisible(true);
    }
}

void MarkLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (isLeaving() || wait_.ignores(sender, Close)) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (node && node->getTag() == ClaimAll && claimAllGuard_.ignores(type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    switch (*tag) {
        case Claim:
            // One claim a day, even if a stale press arrives after the swap.
            if (UserData::getInstance()->isMarkToday()) break;
            showClaimed(true);
            claimAllGuard_.shown();  // the paid button now stands where the free one was
            UserData::getInstance()->AddMarkDay();
            UpadateShowGou();
            break;
        case ClaimAll:
            wait_.request(this, rootNode.get(), codeOf(ProductId::AllSignInDays),
                          dynamic_cast<stage::Node*>(sender));
            break;
        case Close:
            leave();
            break;
        default:
            break;
    }
}

void MarkLayer::PayResult(stage::Ref*) {
    // The bridge has granted all seven days on success; the dialog leaves whatever the answer.
    if (wait_.takeResult()) leave();
}

void MarkLayer::leave() {
    stage::Ptr<MarkLayer> keep(this);
    auto* parent = getParent();
    if (!parent || !beginLeaving()) return;
    if (UserData::getInstance()->getDaZhuanpanUseNum() <= 0) {
        if (auto wheel = TurntableSystem::create()) parent->addChild(wheel);
    }
    // Leaving stops listening; a late success of an order left waiting is still granted by the bridge.
    wait_.release();
    stopObserving();
    removeFromParent(true);
}
