#include "board/HelloWorld.h"

#include <string>

#include "board/GameData.h"
#include "board/Logic.h"
#include "stage/Log.h"
#include "stage/Sprite.h"

HelloWorld* HelloWorld::hello = nullptr;

namespace {

constexpr const char* kGroupScoreCaption = "pop/images/t3.png";
constexpr const char* kGroupScoreName = "oneClickScoreText";
constexpr int kGroupScoreFirstTag = 500000;
constexpr int kGroupScoreLastTag = 500019;
constexpr const char* kSkillTextName = "skillText";
constexpr const char* kPickerArrow = "pop/images/daoju/jiantou.png";

std::string digitImage(char digit) {
    return std::string("pop/images/") + digit + ".png";
}

// Adds the digits of value, most significant first; digit j is centred at centreOf(j, width).
template <class CentreOf>
void addDigits(stage::Node& parent, int value, int firstTag, CentreOf centreOf) {
    const std::string text = std::to_string(value);
    for (size_t j = 0; j < text.size(); ++j) {
        stage::Ptr<stage::Sprite> digit = stage::Sprite::create(digitImage(text[j]));
        if (!digit) continue;
        digit->setPosition(centreOf(static_cast<int>(j), digit->getContentSize().width));
        parent.addChild(digit, 1, firstTag + static_cast<int>(j));
    }
}

}  // namespace

HelloWorld::HelloWorld() = default;

HelloWorld::~HelloWorld() {
    // A board that has gone must not be reached through the class-wide pointer.
    if (hello == this) hello = nullptr;
}

stage::Ptr<HelloWorld> HelloWorld::create() {
    return stage::createWith<HelloWorld>();
}

HelloWorld* HelloWorld::getInstance() {
    return hello;
}

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    hello = this;
    return true;
}

void HelloWorld::add_showOnesClilkScore() {
    stage::log("add_showOnesClilkScore");
    stage::Ptr<stage::Sprite> caption = stage::Sprite::create(kGroupScoreCaption);
    if (!caption) return;
    const stage::Size c = caption->getContentSize();
    stage::Vec2 p = score_point;
    p.x -= c.width / 2 - 190;
    p.y -= c.height + 385;
    caption->setPosition(p);
    addChild(caption, 1, kGroupScoreName);

    const int n = GameData::getInstance()->get_ClickPop_size();
    const int k = static_cast<int>(std::to_string(n).size());
    p.x -= c.width / 2 + 3;
    addDigits(*this, n, kGroupScoreFirstTag + 1,
              [&](int j, float d) { return stage::Vec2(p.x - (k - j) * (d + 2), p.y); });

    p.x += c.width / 2 + 2;
    const int s = Logic::getInstance()->getOnesClickRomve(n);
    const int m = static_cast<int>(std::to_string(s).size());
    p.x += 24 * m + c.width / 2 - 120;
    addDigits(*this, s, kGroupScoreFirstTag + 1 + k,
              [&](int j, float d) { return stage::Vec2(p.x - (m - j) * (d + 1), p.y); });
}

void HelloWorld::removeOneClickScore() {
    stage::log("removeOneClickScore");
    if (getChildByName(kGroupScoreName)) removeChildByName(kGroupScoreName, true);
    for (int tag = kGroupScoreFirstTag; tag <= kGroupScoreLastTag; ++tag) {
        while (getChildByTag(tag)) removeChildByTag(tag, true);
    }
}

void HelloWorld::removeSkillText() {
    if (getChildByName(kSkillTextName)) removeChildByName(kSkillTextName, true);
}

void HelloWorld::add_changeColorSelect(stage::Vec2 point) {
    stage::Ptr<stage::Sprite> arrow = stage::Sprite::create(kPickerArrow);
    if (arrow) {
        arrow->setPosition(point);
        addChild(arrow, 2);
    }
    GameData::isCanComplet = false;
}
