// The prop bar: three prop buttons with their counters, arming a prop and its hint.

#include <cstdio>

#include "app/SceneFactory.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Label.h"
#include "state/GameData.h"

namespace {
constexpr int kBombButton = 5001;
constexpr int kOneColourButton = 5002;
constexpr int kAllColourButton = 5003;
constexpr int kCounterTag = 1;
constexpr const char* kHintName = "skillText";

struct PropButton {
    int tag;
    int prop;
    const char* hint;
};
constexpr PropButton kPropButtons[] = {
    {kBombButton, 1, "pop/images/daoju/beng33.png"},
    {kOneColourButton, 2, "pop/images/daoju/changeColorClick.png"},
    {kAllColourButton, 3, "pop/images/daoju/changeColorText.png"},
};
}  // namespace

void HelloWorld::add_skill(stage::Vec2 p) {
    p.x -= 480;
    p.y -= 100;
    auto plate = [this, p](const char* file, float dx, float dy) {
        auto sprite = stage::Sprite::create(file);
        if (!sprite) return;
        sprite->setPosition(p.x - sprite->getContentSize().width + dx, p.y + dy);
        addChild(sprite, 1);
    };
    for (float dx : {-60.0f, 110.0f, 280.0f}) plate("pop/images/DJ_back.png", dx, -940);
    for (float dx : {-70.0f, 100.0f, 270.0f}) plate("pop/images/DJ_back1.png", dx, -980);

    auto* profile = UserData::getInstance();
    auto button = [this](const char* file, int tag, int count, auto&& placeX, float y) {
        auto sprite = stage::Sprite::create(file);
        if (!sprite) return;
        sprite->setPosition(placeX(sprite->getContentSize().width), y);
        addChild(sprite, 1, tag);
        addPropNumShow(sprite.get(), count);
    };
    button(
        "pop/images/daoju/beng33button.png", kBombButton, profile->getBoomPropNum(),
        [p](float w) { return p.x - w - 100; }, p.y - 950);
    button(
        "pop/images/daoju/changColorButton.png", kOneColourButton, profile->getChangeOneColorPropNum(),
        [p](float) { return p.x; }, p.y - 950);
    button(
        "pop/images/daoju/updataAllColor.png", kAllColourButton, profile->getChangeAllColorPropNum(),
        [p](float w) { return p.x + w + 87; }, p.y - 950);

    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        onPropBarTouch(touch->getLocation());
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
    const int counts[] = {profile->getBoomPropNum(), profile->getChangeOneColorPropNum(),
                          profile->getChangeAllColorPropNum()};
    for (int i = 0; i < 3; ++i) {
        stage::Node* button = getChildByTag(kPropButtons[i].tag);
        if (!button) continue;
        button->removeChildByTag(kCounterTag);
        addPropNumShow(button, counts[i]);
    }
}

HelloWorld::Paid HelloWorld::payForProp(int prop) {
    auto* profile = UserData::getInstance();
    const int price = Logic::getInstance()->getMoneyOfSkill(prop);
    const int stock = prop == 1   ? profile->getBoomPropNum()
                      : prop == 2 ? profile->getChangeOneColorPropNum()
                                  : profile->getChangeAllColorPropNum();
    // The bomb checks the gem mirror, the recolours the profile itself; the two agree once loaded.
    const int gems = prop == 1 ? GameData::money : profile->getUserStone();
    if (stock <= 0 && gems - price < 0) return Paid::Refused;
    if (stock > 0) {
        if (prop == 1) {
            profile->addBoomPropNum(-1);
        } else if (prop == 2) {
            profile->addChangeOneColorPropNum(-1);
        } else {
            profile->addChangeAllColorPropNum(-1);
        }
        UpdatePropNum();
        return Paid::FromStock;
    }
    profile->addUserStone(-price);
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

void HelloWorld::onPropBarTouch(stage::Vec2 location) {
    if (GameData::is_remove || !GameData::isCanComplet || GameData::isDie || GameData::isPause) return;
    // A cleared board waiting for its verdict has nothing to use a prop on; arming one there would
    // charge the board recolour for nothing.
    if (GameData::getInstance()->get_allPop_size() == 0) return;
    const PropButton* hit = nullptr;
    for (const auto& candidate : kPropButtons) {
        stage::Node* button = getChildByTag(candidate.tag);
        if (button && button->getBoundingBox().containsPoint(location)) {
            hit = &candidate;
            break;
        }
    }
    if (!hit) return;

    Logic::getInstance()->changeColor_ofClickPop();
    GameData::getInstance()->remove_allPop_ofClickPop();
    removeOneClickScore();
    // A second tap on the armed prop puts it away again.
    if (GameData::skillID == hit->prop) {
        endProp();
        return;
    }

    auto* profile = UserData::getInstance();
    auto* rules = Logic::getInstance();
    bool available = false;
    switch (hit->prop) {
        case 1:
            available = profile->getBoomPropNum() > 0 || GameData::money - rules->getMoneyOfSkill(1) >= 0;
            break;
        case 2:
            available = profile->getChangeOneColorPropNum() > 0 ||
                        profile->getUserStone() - rules->getMoneyOfSkill(2) >= 0;
            break;
        default:
            available = profile->getChangeAllColorPropNum() > 0 ||
                        profile->getUserStone() - rules->getMoneyOfSkill(3) >= 0;
            break;
    }
    if (!available) {
        if (GameData::isCanBuyXianShi) SceneFactory::openLayer(this, LayerTag::XianShiLibao, 11);
        return;
    }
    removeSkillText();
    if (auto hint = stage::Sprite::create(hit->hint)) {
        hint->setPosition(kInfoBandCentre);
        addChild(hint, 1, kHintName);
    }
    GameData::skillID = hit->prop;
}
