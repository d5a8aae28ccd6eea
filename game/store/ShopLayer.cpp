#include "store/ShopLayer.h"

#include "app/MenuButtons.h"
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
    int gems;
};

constexpr Package kPackages[] = {
    {"2Y", "Button_2Y", ShopLayer::Gems30, 30},
    {"6Y", "Button_6Y", ShopLayer::Gems100, 100},
    {"8Y", "Button_8Y", ShopLayer::Gems130, 130},
    {"10Y", "Button_10Y", ShopLayer::Gems160, 160},
};

// A package's product code is its tag plus this.
constexpr int kProductCodeOffset = 4;
constexpr const char* kCounterName = "GameStone";

}  // namespace

stage::Ptr<ShopLayer> ShopLayer::create() {
    return stage::createWith<ShopLayer>();
}

bool ShopLayer::init() {
    if (!BaseLayer::init()) return false;
    rootNode = stage::ui::LayoutLoader::load("Shop.csb");
    pendingPackage_ = kNoPackage;
    return rootNode != nullptr;
}

stage::ui::Button* ShopLayer::getButton(const char* group, const char* name) {
    auto* parent = rootNode->getChildByName(group);
    return parent ? stage::ui::findByName<stage::ui::Button>(parent, name) : nullptr;
}

void ShopLayer::onEnter() {
    BaseLayer::onEnter();
    if (!rootNode->getParent()) addChild(rootNode);
    auto handler = [this](stage::Ref* sender, stage::ui::TouchEventType type) { touchEvent(sender, type); };
    if (auto* panel = rootNode->getChildByName("K_big1")) {
        bindMenuButton(panel, "Button_close", Close, handler);
        auto* holder = panel->getChildByName("K_little5");
        if (holder && !holder->getChildByName(kCounterName)) {
            if (auto stone = GameStone::create()) {
                holder->addChild(stone, 0, kCounterName);
                stone->ShowStone();
            }
        }
    }
    for (const auto& package : kPackages)
        if (auto* group = rootNode->getChildByName(package.group))
            bindMenuButton(group, package.button, package.tag, handler);
        else
            stage::log("Shop.csb has no package %s", package.group);
    stage::NotificationCenter::getInstance()->addObserver(
        this, SDKManager::s_PayResultMes, [this](stage::Ref* object) {
            if (auto* code = dynamic_cast<stage::Integer*>(object)) PayResultCallback(code->getValue());
        });
}

void ShopLayer::onExit() {
    stopObserving();
    BaseLayer::onExit();
}

ShopLayer::~ShopLayer() {
    stopObserving();
}

void ShopLayer::stopObserving() {
    if (stage::Director::getInstance())
        stage::NotificationCenter::getInstance()->removeObserver(this, SDKManager::s_PayResultMes);
}

void ShopLayer::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    auto tag = releasedButtonTag(sender, type);
    if (!tag) return;
    if (*tag == Close) {
        pendingPackage_ = 0;
        removeFromParent();
        return;
    }
    if (*tag < Gems30 || *tag > Gems160) return;
    // One purchase at a time: the answer does not say which package it is for.
    if (awaitingPayment_) {
        stage::log("shop: payment of package %d still under way", pendingPackage_);
        return;
    }
    pendingPackage_ = *tag;
    awaitingPayment_ = true;
    SDKManager::getInstance()->PayMoney(*tag + kProductCodeOffset);
}

void ShopLayer::PayResultCallback(int resultCode) {
    // Only the first answer after the shop's own request counts.
    if (!awaitingPayment_) return;
    awaitingPayment_ = false;
    if (resultCode != 0) return;
    for (const auto& package : kPackages)
        if (package.tag == pendingPackage_) UserData::getInstance()->addUserStone(package.gems);
}
