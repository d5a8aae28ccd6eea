/*
 * Shows the outcome of a purchase as a short-lived picture on the running scene. The goods come
 * from two snapshots of the profile, so the first has to be taken before the goods are granted.
 * Both show functions build a sprite and hand it to present(), which puts it up under one shared
 * name, so a new notice takes the place of one still showing.
 */
#include "store/PurchaseNotice.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "profile/UserData.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

namespace {

// Above every dialog of the running scene.
constexpr int kNoticeZ = 100000;
constexpr stage::Vec2 kCentre{320, 620};
constexpr float kPopSeconds = 0.15f;
constexpr float kShowSeconds = 1.8f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kItemGap = 100;
constexpr float kAmountFontSize = 34;
constexpr float kIconSize = 92;
constexpr stage::Color4B kAmountColour{138, 58, 16, 255};

struct Item {
    const char* icon;
    int amount;
};

// Puts notice on the running scene in place of an earlier one, pops it in and lets it go.
void present(const stage::Ptr<stage::Node>& notice) {
    auto* director = stage::Director::getInstance();
    auto* scene = director ? director->getRunningScene() : nullptr;
    // With no scene running the notice is dropped, not kept for later.
    if (!scene) return;
    if (auto* earlier = scene->getChildByName(kPurchaseNoticeName)) earlier->removeFromParent();
    notice->setPosition(kCentre);
    // Starts small so that the first action has room to grow it to full size.
    notice->setScale(0.7f);
    scene->addChild(notice, kNoticeZ, kPurchaseNoticeName);
    // The steps run one after another for 0.15 + 1.8 + 0.3 = 2.25 seconds; the last takes the
    // notice off the scene, so no caller has to keep or remove it.
    notice->runAction(stage::Sequence::create(
        {stage::ScaleTo::create(kPopSeconds, 1.0f), stage::DelayTime::create(kShowSeconds),
         stage::FadeTo::create(kFadeSeconds, 0), stage::RemoveSelf::create()}));
}

}  // namespace

// Seconds are not read from the profile and stand at 0, so two of these snapshots never differ in
// them.
PurchaseGoods currentHoldings() {
    auto* profile = UserData::getInstance();
    return {profile->getUserStone(), profile->getBoomPropNum(), profile->getChangeOneColorPropNum(),
            profile->getChangeAllColorPropNum(), 0};
}

// Subtracts field by field: 20 gems before and 50 after give 30. A holding that shrank comes out
// negative, and the notice leaves it out.
PurchaseGoods broughtBetween(const PurchaseGoods& before, const PurchaseGoods& after) {
    return {after.gems - before.gems, after.bombs - before.bombs, after.oneColour - before.oneColour,
            after.allColour - before.allColour, after.seconds - before.seconds};
}

void showPurchaseGranted(const PurchaseGoods& goods) {
    if (!goods.any()) return;
    auto notice = stage::Sprite::create("ui/reward_panel.png");
    if (!notice) return;
    const std::vector<Item> all{{"Icon_z2.png", goods.gems},
                                {"Icon_zhadan.png", goods.bombs},
                                {"Icon_tiaosepan.png", goods.oneColour},
                                {"Icon_caihong.png", goods.allColour},
                                {"ui/reward_seconds.png", goods.seconds}};
    std::vector<Item> shown;
    // Only goods with a positive amount get a place, so the row has no gaps.
    for (const Item& item : all)
        if (item.amount > 0) shown.push_back(item);
    const auto size = notice->getContentSize();
    // Centres the row on the panel: three items stand at -100, 0 and +100 from the middle, and a
    // single one right on it.
    const float first = size.width / 2 - kItemGap * static_cast<float>(shown.size() - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float x = first + kItemGap * static_cast<float>(i);
        if (auto icon = stage::Sprite::create(shown[i].icon)) {
            icon->setPosition({x, size.height * 0.46f});
            const auto own = icon->getContentSize();
            // Scaling by the longer side keeps the proportions: an icon of 184 by 92 gets 0.5 and
            // becomes 92 by 46. The size test keeps an empty image from dividing by zero.
            if (own.width > 0 && own.height > 0) icon->setScale(kIconSize / std::max(own.width, own.height));
            notice->addChild(icon);
        }
        char text[16];
        std::snprintf(text, sizeof text, "+%d", shown[i].amount);
        if (auto amount = stage::Label::createWithSystemFont(text, "", kAmountFontSize)) {
            amount->setPosition({x, size.height * 0.18f});
            amount->setTextColor(kAmountColour);
            notice->addChild(amount);
        }
    }
    present(notice);
}

void showPurchaseNotGranted(int resultCode) {
    // Codes other than 1 and 2, among them the 0 of a success, have no image and show nothing.
    const char* image = resultCode == 1   ? "ui/toast_pay_failed.png"
                        : resultCode == 2 ? "ui/toast_pay_cancelled.png"
                                          : nullptr;
    if (!image) return;
    if (auto notice = stage::Sprite::create(image)) present(notice);
}
