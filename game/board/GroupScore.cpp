// The floating display of a selected group: its size and the score it is worth.

#include "board/BoardTags.h"
#include "board/GameData.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Log.h"

namespace {
constexpr boardtag::TagRange kGroupScoreTags = boardtag::kGroupScoreDigits;

int digitCount(int value) {
    return static_cast<int>(std::to_string(value < 0 ? 0 : value).size());
}
}  // namespace

void HelloWorld::add_showOnesClilkScore() {
    stage::debug("add_showOnesClilkScore");
    auto caption = stage::Sprite::create("pop/images/t3.png");
    if (!caption) return;
    const stage::Size cs = caption->getContentSize();
    stage::Vec2 p = score_point;
    p.x -= cs.width / 2 - 190;
    p.y -= cs.height + 385;
    caption->setPosition(p);
    addChild(caption, 1, "oneClickScoreText");

    const int n = GameData::getInstance()->get_ClickPop_size();
    const int k = digitCount(n);
    p.x -= cs.width / 2 + 3;
    const stage::Vec2 sizeAt = p;
    addDigits("pop/images/", n, {kGroupScoreTags.first + 1, kGroupScoreTags.last}, 1,
              [sizeAt](int j, int digits, float d) {
                  return stage::Vec2{sizeAt.x - (digits - j) * (d + 2), sizeAt.y};
              });

    p.x += cs.width / 2 + 2;
    const int s = Logic::getInstance()->getOnesClickRomve(n);
    const int m = digitCount(s);
    p.x += 24.0f * m + cs.width / 2 - 120;
    const stage::Vec2 scoreAt = p;
    addDigits("pop/images/", s, {kGroupScoreTags.first + 1 + k, kGroupScoreTags.last}, 1,
              [scoreAt](int j, int digits, float d) {
                  return stage::Vec2{scoreAt.x - (digits - j) * (d + 1), scoreAt.y};
              });
}

void HelloWorld::removeOneClickScore() {
    stage::debug("removeOneClickScore");
    // Called after every pop, whether or not a group's caption is up.
    if (getChildByName("oneClickScoreText")) removeChildByName("oneClickScoreText");
    removeTagRange(kGroupScoreTags);
}
