/*
 * Sells the gem packages by turning a button's tag into a product and handing it to the purchase
 * wait, which opens the order. Entering the stage binds the buttons, adds the counter and observes
 * payment results; leaving it releases an open order. Touches pass the wait first, then the guard
 * of the packages, and only then act.
 */
#include "store/ShopLayer.h"

#include "app/MenuButtons.h"
#include "profile/ProductGoods.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ui/Layout.h"
#include "store/GameStone.h"
#include "store/SDKManager.h"

namespace {

struct Package {
    const char* group;
    const char* button;
    ShopLayer::ButtonTag tag;
    ProductId product;
};

// Kept in tag order without gaps, because touchEvent finds a package by its tag minus Gems30:
// Gems130 is 3, so it reads index 2.
constexpr Package kPackages[] = {
    {"2Y", "Button_2Y", ShopLayer::Gems30, ProductId::Gems30},
    {"6Y", "Button_6Y", ShopLayer::Gems100, ProductId::Gems100},
    {"8Y", "Button_8Y", ShopLayer::Gems130, ProductId::Gems130},
    {"10Y", "Button_10Y", ShopLayer::Gems160, ProductId::Gems160},
};
constexpr const char* kCounterName = "GameStone";

}  // namespace

stage::Ptr<ShopLayer> ShopLayer::create() {
    return stage::createWith<ShopLayer>();
}

bool ShopLayer::init() {
    pendingPackage_ = kNoPackage;
    return loadLayout("Shop.csb");
}

// Null when either the group or the button is missing; the layout must be loaded first.
stage::ui::Button* ShopLayer::getButton(const char* group, const char* name) {
    auto* parent = rootNode->getChildByName(group);
    return parent ? stage::ui::findByName<stage::ui::Button>(parent, name) : nullptr;
}

void ShopLayer::onEnter() {
    BaseLayer::onEnter();
    showLayout();
    if (auto* panel = rootNode->getChildByName("K_big1")) {
        bindButton("Button_close", Close, &ShopLayer::touchEvent, panel);
        auto* holder = panel->getChildByName("K_little5");
        // The layout outlives a stay on the stage, so a second entry finds the counter by name and
        // adds no other.
        if (holder && !holder->getChildByName(kCounterName)) {
            if (auto stone = GameStone::create()) {
                holder->addChild(stone, 0, kCounterName);
                stone->ShowStone();
            }
        }
    }
    for (const auto& package : kPackages)
        if (auto* group = rootNode->getChildByName(package.group))
            bindButton(package.button, package.tag, &ShopLayer::touchEvent, group);
        else
            stage::log("Shop.csb has no package %s", package.group);
    observeUntilExit(SDKManager::s_PayResultMes, [this](stage::Ref* object) {
        if (auto* code = dynamic_cast<stage::Integer*>(object)) PayResultCallback(code->getValue());
    });
    packageGuard_.watch(this);
}

void ShopLayer::onExit() {
    // The order itself stays open, so a success that comes after the shop has gone is still
    // granted by the bridge.
    wait_.release();
    BaseLayer::onExit();
}

void ShopLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (wait_.ignores(sender, Close)) {
        if (type == stage::ui::TouchEventType::ENDED) stage::debug("shop: waiting for the payment");
        return;
    }
    auto* node = dynamic_cast<stage::Node*>(sender);
    // Only the packages go through the guard, so it cannot hold back the close button.
    if (node && node->getTag() >= Gems30 && node->getTag() <= Gems160 && packageGuard_.ignores(type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    if (*tag == Close) {
        pendingPackage_ = 0;
        // Leaving the stage runs onExit, which releases the order; nothing may touch the shop
        // after this, hence the return.
        removeFromParent();
        return;
    }
    // Keeps the index below within the table.
    if (*tag < Gems30 || *tag > Gems160) return;
    const ProductId product = kPackages[*tag - Gems30].product;
    // A refused request leaves the pending package as it was.
    if (wait_.request(this, rootNode.get(), codeOf(product), node)) pendingPackage_ = *tag;
}

// Results of other dialogs' orders arrive here too; takeResult tells them apart by id and leaves
// the shop waiting.
void ShopLayer::PayResultCallback(int) {
    // The bridge grants the gems of the shop's order; the counter redraws itself on "UpdateStoneShow".
    wait_.takeResult();
}
