// The prop bar: a button with its counter for each prop of the prop table, arming a prop and its
// hint, and paying for a use.

#include <cstdio>

#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/PropTable.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Label.h"
#include "state/GameData.h"

namespace {
constexpr int kCounterTag = 1;
constexpr const char* kHintName = "skillText";
}  // namespace

void HelloWorld::add_skill(stage::Vec2 p) {
    // The shift changes the local copy of p that plate then captures, so the plates and the
    // buttons are placed from the same origin.
    p.x -= 480;
    p.y -= 100;
    auto plate = [this, p](const char* file, float dx, float dy) {
        auto sprite = stage::Sprite::create(file);
        if (!sprite) return;
        sprite->setPosition(p.x - sprite->getContentSize().width + dx, p.y + dy);
        addChild(sprite, 1);
    };
    for (const PropRow& row : kPropTable) plate("pop/images/DJ_back.png", row.plateOffset, -940);
    for (const PropRow& row : kPropTable) plate("pop/images/DJ_back1.png", row.plateOffset - 10, -980);

    auto* profile = UserData::getInstance();
    for (const PropRow& row : kPropTable) {
        auto button = stage::Sprite::create(row.button);
        // A prop whose image cannot be loaded is left out of the bar; UpdatePropNum and
        // onPropBarTouch both allow for a missing button.
        if (!button) continue;
        button->setPosition(
            p.x + static_cast<float>(row.widths) * button->getContentSize().width + row.offset, p.y - 950);
        addChild(button, 1, row.buttonTag);
        addPropNumShow(button.get(), profile->getPropNum(row.id));
    }

    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        onPropBarTouch(touch->getLocation());
        // The work is done on touch down; returning false leaves the touch unclaimed, so that
        // listeners after this one can still take it.
        return false;
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void HelloWorld::addPropNumShow(stage::Node* button, int count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    auto label = stage::Label::createWithSystemFont(text, "Consolas", 24);
    if (!label) return;
    label->setAnchorPoint({0, 0});
    label->setPosition(80, -10);
    label->setTextColor({0, 0, 0, 255});
    button->addChild(label, 1, kCounterTag);
}

void HelloWorld::UpdatePropNum() {
    auto* profile = UserData::getInstance();
    for (const PropRow& row : kPropTable) {
        stage::Node* button = getChildByTag(row.buttonTag);
        if (!button) continue;
        // The old label has to go first, because addPropNumShow adds a new one instead of changing
        // the text.
        button->removeChildByTag(kCounterTag);
        addPropNumShow(button, profile->getPropNum(row.id));
    }
}

// Takes a use from the stock first and falls back to gems. With no stock, 12 gems and a price of
// 10 it leaves 2 gems and returns WithGems; with 9 gems it changes nothing and returns Refused.
HelloWorld::Paid HelloWorld::payForProp(int prop) {
    auto* profile = UserData::getInstance();
    const int price = Logic::getInstance()->getMoneyOfSkill(prop);
    if (profile->getPropNum(prop) > 0) {
        profile->addPropNum(prop, -1);
        UpdatePropNum();
        return Paid::FromStock;
    }
    if (profile->getUserStone() - price < 0) return Paid::Refused;
    profile->addUserStone(-price);
    // AccountDuoBaoFail compares this copy of the balance with its fee, so it is refreshed after
    // the charge.
    GameData::money = profile->getUserStone();
    return Paid::WithGems;
}

void HelloWorld::removeSkillText() {
    if (auto* hint = getChildByName(kHintName)) removeChild(hint);
}

void HelloWorld::endProp() {
    GameData::skillID = 0;
    removeSkillText();
}

// Turns a touch on the bar into a change of GameData::skillID: the pending selection is dropped,
// then the armed prop is put away, an unaffordable one refused, or the new one armed.
void HelloWorld::onPropBarTouch(stage::Vec2 location) {
    if (GameData::is_remove || !GameData::isCanComplet || GameData::isDie || GameData::isPause) return;
    // A cleared board waiting for its verdict has nothing to use a prop on; arming one there would
    // charge the board recolour for nothing.
    if (GameData::getInstance()->get_allPop_size() == 0) return;
    const PropRow* hit = nullptr;
    for (const PropRow& candidate : kPropTable) {
        stage::Node* button = getChildByTag(candidate.buttonTag);
        if (button && button->getBoundingBox().containsPoint(location)) {
            hit = &candidate;
            break;
        }
    }
    if (!hit) return;

    // The selection goes whatever happens next, even when the prop is then refused. The list is
    // emptied only after changeColor_ofClickPop has run on it.
    Logic::getInstance()->changeColor_ofClickPop();
    GameData::getInstance()->remove_allPop_ofClickPop();
    removeOneClickScore();
    // A second tap on the armed prop puts it away again.
    if (GameData::skillID == hit->id) {
        endProp();
        return;
    }

    auto* profile = UserData::getInstance();
    // Arming takes nothing from the stock or the gems; payForProp does the charging.
    const bool available = profile->getPropNum(hit->id) > 0 || profile->getUserStone() - hit->price >= 0;
    // A refusal leaves a prop armed earlier, and its hint, as they were.
    if (!available) {
        if (GameData::isCanBuyXianShi) SceneFactory::openLayer(this, LayerTag::XianShiLibao, 11);
        return;
    }
    // When one prop replaces another, the old hint must go before the new one takes the same name,
    // or two would be on the board and removeSkillText removes one at a time.
    removeSkillText();
    if (auto hint = stage::Sprite::create(hit->hint)) {
        hint->setPosition(kInfoBandCentre);
        addChild(hint, 1, kHintName);
    }
    GameData::skillID = hit->id;
}
