// The display of a selected group: a pill in the band above the board holding the group's size and
// the score it is worth.

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Log.h"
#include "state/BoardTags.h"
#include "state/GameData.h"

namespace {
constexpr boardtag::TagRange kGroupScoreTags = boardtag::kGroupScoreDigits;
// The centres of the pill's two number slots, from its left edge (the pill's art leaves them free).
constexpr float kCountSlotX = 62;
constexpr float kScoreSlotX = 356;
constexpr float kDigitGap = 1;

int digitCount(int value) {
    return static_cast<int>(std::to_string(value < 0 ? 0 : value).size());
}
}  // namespace

void HelloWorld::add_showOnesClilkScore() {
    stage::debug("add_showOnesClilkScore");
    removeOneClickScore();
    auto caption = stage::Sprite::create("pop/images/t3.png");
    if (!caption) return;
    caption->setPosition(kInfoBandCentre);
    addChild(caption, 1, "oneClickScoreText");

    const float left = kInfoBandCentre.x - caption->getContentSize().width / 2;
    const float y = kInfoBandCentre.y;
    auto centredOn = [y](float slot) {
        return [slot, y](int k, int n, float w) {
            return stage::Vec2{slot + (k - (n - 1) * 0.5f) * (w + kDigitGap), y};
        };
    };
    const int n = GameData::getInstance()->get_ClickPop_size();
    addDigits("pop/images/", n, {kGroupScoreTags.first + 1, kGroupScoreTags.last}, 1,
              centredOn(left + kCountSlotX));
    const int s = Logic::getInstance()->getOnesClickRomve(n);
    addDigits("pop/images/", s, {kGroupScoreTags.first + 1 + digitCount(n), kGroupScoreTags.last}, 1,
              centredOn(left + kScoreSlotX));
}

void HelloWorld::removeOneClickScore() {
    stage::debug("removeOneClickScore");
    // Called after every pop, whether or not a group's caption is up.
    if (getChildByName("oneClickScoreText")) removeChildByName("oneClickScoreText");
    removeTagRange(kGroupScoreTags);
}
