/*
 * Draws a number as digit sprites under consecutive tags, replacing those of the number before.
 * The flag showsGems_ decides whether a gem notification redraws the display: setStone() clears it
 * and ShowStone() sets it. The observer is added on entry and dropped on exit, and once more on
 * destruction.
 */
#include "store/GameStone.h"

#include <cmath>
#include <string>

#include "app/Observers.h"
#include "stage/Director.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "state/GameData.h"

namespace {

// The rightmost digit ends this far right of the node's position, the digits' baseline this far up.
constexpr float kRightEdge = 173;
constexpr float kRaise = 25;

}  // namespace

stage::Ptr<GameStone> GameStone::create() {
    return stage::createWith<GameStone>();
}

void GameStone::setStone(int n) {
    showsGems_ = false;
    draw(n);
}

void GameStone::ShowStone() {
    showsGems_ = true;
    draw(GameData::money);
}

void GameStone::UpdateShow() {
    if (showsGems_) draw(GameData::money);
}

void GameStone::draw(int n) {
    // Clears every digit tag, not just as many as n needs, since the number before may have been
    // longer.
    for (int i = 0; i < kMaxDigits; ++i)
        if (auto* old = getChildByTag(kDigitTag + i)) removeChild(old, true);
    // Counts the digits: 250 leaves 25, then 2, then 0, so j is 3. Zero still counts as one digit.
    int j = 1;
    for (int rest = n / 10; rest != 0; rest /= 10) ++j;
    const stage::Vec2 p = getPosition();
    for (int k = 0; k < j; ++k) {
        // For 250 and k = 0 the power is 100 and the digit 2. A negative n gives negative
        // remainders, so abs() is needed to name an image; no sign is drawn.
        const int power = static_cast<int>(std::pow(10.0, j - k - 1));
        const int d = std::abs(n / power % 10);
        auto digit = stage::Sprite::create("pop/images/b" + std::to_string(d) + ".png");
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        // The factor j - k falls from j at the first digit to 1 at the last, so longer numbers
        // start further left while the right end stays put.
        digit->setPosition(p.x + kRightEdge - static_cast<float>(j - k) * w, p.y + kRaise);
        addChild(digit, 0, kDigitTag + k);
    }
}

void GameStone::onEnter() {
    stage::Node::onEnter();
    stage::NotificationCenter::getInstance()->addObserver(this, kUpdateMes,
                                                          [this](stage::Ref*) { UpdateShow(); });
}

void GameStone::onExit() {
    stopObserving(this);
    stage::Node::onExit();
}

GameStone::~GameStone() {
    stopObserving(this);
}
