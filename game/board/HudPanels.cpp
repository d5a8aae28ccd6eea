// The head-up panels, each a caption image and one image per decimal digit, and the two panel
// buttons: the gem icon and the pause button.

#include <cmath>

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "profile/UserData.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/Events.h"
#include "stage/Log.h"
#include "stage/Scheduler.h"
#include "state/BoardTags.h"
#include "state/GameData.h"
#include "state/Rules.h"

namespace {
// The score caption takes this first tag and its digits start one above; the other three panels
// put their captions at first + 1 and their digits from first + 2. Redrawing a panel clears its
// whole range, so captions and digits go together.
constexpr int kScoreTags = boardtag::kScoreDigits.first;
constexpr int kLevelTags = boardtag::kLevelDigits.first;
constexpr int kTargetTags = boardtag::kTargetDigits.first;
constexpr int kMoneyTags = boardtag::kMoneyDigits.first;
// The shop opens above the board's own dialogs, as the gift pack does.
constexpr int kShopZOrder = 11;

// Holds the board paused (the clock and block taps) while it is on the stage: a child of the shop
// opened from the board, it lets go when the shop leaves.
class ClockHold : public stage::Node {
  public:
    static stage::Ptr<ClockHold> create() { return stage::createWith<ClockHold>(); }
    void onEnter() override {
        stage::Node::onEnter();
        // Remembers whether this hold caused the pause. If the board was already paused, held_
        // stays false and onExit leaves that pause to whoever set it.
        held_ = !GameData::isPause;
        GameData::isPause = true;
    }
    void onExit() override {
        if (held_) GameData::isPause = false;
        held_ = false;
        stage::Node::onExit();
    }

  private:
    bool held_ = false;
};

// Adds a caption sprite; null when its image is missing.
stage::Sprite* addCaption(stage::Node& layer, const char* file, int tag, int z) {
    // The returned pointer is borrowed: the layer keeps the sprite, and the pointer must not be
    // used once the sprite's tag range is removed.
    auto caption = stage::Sprite::create(file);
    if (!caption) return nullptr;
    layer.addChild(caption, z, tag);
    return caption.get();
}

bool touchInside(const stage::Node* node, const stage::Touch* touch) {
    // The box and the touch location are compared without any conversion, so both must be in the
    // same coordinates.
    return node->getBoundingBox().containsPoint(touch->getLocation());
}
}  // namespace

// Both ends of the range are included. Going by range rather than by single tag also removes
// children that share a tag, as the gem icon and the plus do.
void HelloWorld::removeTagRange(boardtag::TagRange range) {
    // Copy first: removing changes the child list.
    std::vector<stage::Node*> doomed;
    for (const auto& child : getChildren()) {
        if (child->getTag() >= range.first && child->getTag() <= range.last) doomed.push_back(child.get());
    }
    for (auto* child : doomed) removeChild(child);
}

// Draws value from its highest digit down, asking place for a position from the digit's index k,
// the digit count n and the image width w. With 305, n is 3 and p runs 100, 10, 1, giving 3, 0, 5.
// Zero draws one digit and a negative value is drawn as 0.
void HelloWorld::addDigits(const std::string& prefix, int value, boardtag::TagRange tags, int z,
                           const std::function<stage::Vec2(int k, int n, float w)>& place) {
    if (value < 0) value = 0;
    int n = 1;
    for (int rest = value / 10; rest != 0; rest /= 10) ++n;
    if (n > tags.last - tags.first + 1) {
        stage::log("board: %d has more digits than tags %d..%d hold; the last are not drawn", value,
                   tags.first, tags.last);
    }
    for (int k = 0; k < n && tags.first + k <= tags.last; ++k) {
        const int p = static_cast<int>(std::pow(10.0, n - k - 1));
        const int digit = (value / p) % 10;
        auto sprite = stage::Sprite::create(prefix + std::to_string(digit) + ".png");
        // Positions depend on k and not on the sprites already placed, so a missing digit image
        // leaves a gap and the others keep their places.
        if (!sprite) continue;
        sprite->setPosition(place(k, n, sprite->getContentSize().width));
        addChild(sprite, z, tags.first + k);
    }
}

void HelloWorld::add_score(stage::Vec2 p) {
    removeTagRange(boardtag::kScoreDigits);
    if (auto* caption = addCaption(*this, "pop/images/defen.png", kScoreTags, 0)) {
        caption->setAnchorPoint({0, 0});
        caption->setPosition(p.x - 160, p.y);
    }
    addDigits("pop/images/c", GameData::score, {kScoreTags + 1, boardtag::kScoreDigits.last}, 0,
              [p](int k, int n, float w) {
                  // Centres the number around p.x. Three digits 20 wide land at p.x - 20, p.x and
                  // p.x + 20.
                  return stage::Vec2{p.x - (n - 1) * 0.5f * (w + 2) + k * w + 2, p.y + 18};
              });

    // In mode 2 the best is raised at once, but not while the end of a level is being played out.
    // In mode 1 it is merely noted in bestToStore_, since the payout calls this at every step;
    // storeBestScore writes it to the profile later.
    if (GameData::mode == 2) {
        if (GameData::score > GameData::max_score && !GameData::isDie) {
            GameData::max_score = GameData::score;
            add_maxScore(muBiao_point);
        }
    } else if (GameData::mode == 1) {
        if (GameData::score > bestToStore_ && UserData::getInstance()->getPTMaxScore() < GameData::score) {
            bestToStore_ = GameData::score;
        }
    }
}

void HelloWorld::storeBestScore() {
    auto* profile = UserData::getInstance();
    // Compared with the profile again at the moment of writing, so a stored best is not lowered.
    // The reset afterwards lets add_score start noting afresh.
    if (bestToStore_ > profile->getPTMaxScore()) profile->setPTMaxScore(bestToStore_);
    bestToStore_ = 0;
}

// Shares its tag range with add_haveTime, so the level number and the remaining time replace each
// other on the panel.
void HelloWorld::add_guanKa(stage::Vec2 p) {
    removeTagRange(boardtag::kLevelDigits);
    if (auto* caption = addCaption(*this, "pop/images/t1.png", kLevelTags + 1, 0)) caption->setPosition(p);
    addDigits("pop/images/b", GameData::guanka, {kLevelTags + 2, boardtag::kLevelDigits.last}, 0,
              [p](int k, int n, float w) {
                  return stage::Vec2{p.x - (n - 1) * 0.5f * (w + 2) + k * w + 52, p.y - 2};
              });
}

void HelloWorld::add_haveTime(stage::Vec2 p) {
    removeTagRange(boardtag::kLevelDigits);
    p.x -= 20;
    if (auto* caption = addCaption(*this, "pop/images/time_text.png", kLevelTags + 1, 0))
        caption->setPosition(p);
    // p is this method's own copy, now 50 right of the caller's point. The lambda captures it
    // after this shift; two digits 20 wide land 41 and 61 right of the original p.x.
    p.x += 70;
    addDigits("pop/images/b", time_value, {kLevelTags + 2, boardtag::kLevelDigits.last}, 0,
              [p](int k, int n, float w) {
                  return stage::Vec2{p.x - (n - 1) * 0.5f * (w + 2) + k * w + 2, p.y - 2};
              });
}

// Used for both the classic target and the treasure mark, which therefore replace each other. The
// first digit has a fixed place after the caption, so longer numbers grow to the right. Without
// the caption image the digits are placed from p.x itself.
void HelloWorld::addTargetPanel(stage::Vec2 p, int value, float digitShift) {
    removeTagRange(boardtag::kTargetDigits);
    float captionX = p.x;
    if (auto* caption = addCaption(*this, "pop/images/t4.png", kTargetTags + 1, 1)) {
        captionX = p.x + caption->getContentSize().width / 2 - 85;
        caption->setPosition(captionX, p.y);
    }
    addDigits("pop/images/b", value, {kTargetTags + 2, boardtag::kTargetDigits.last}, 0,
              [captionX, digitShift, p](int k, int, float w) {
                  return stage::Vec2{captionX + digitShift + k * w + 52, p.y};
              });
}

void HelloWorld::add_muBiao(stage::Vec2 p) {
    addTargetPanel(p, Logic::getInstance()->getMuBiao(), 0);
}

void HelloWorld::add_maxScore(stage::Vec2 p) {
    addTargetPanel(p, rules::kTreasurePassMark, 10);
}

void HelloWorld::add_money(stage::Vec2 p) {
    removeTagRange(boardtag::kMoneyDigits);
    auto* icon = addCaption(*this, "pop/images/m.png", kMoneyTags + 1, 0);
    float iconX = p.x;
    float iconW = 0;
    if (icon) {
        iconW = icon->getContentSize().width;
        iconX = p.x - (iconW / 2 + 250);
        icon->setPosition(iconX, p.y);
    }
    stage::Sprite* plus = addCaption(*this, "pop/images/j.png", kMoneyTags + 1, 0);
    if (plus) plus->setPosition(iconX + 88, p.y + 5);
    // The digits are aligned at their right end: the last one is at base - w + 163 whatever n is,
    // so a larger amount grows to the left. Three digits 20 wide stand at base + 103, 123 and 143.
    const float base = iconX - (iconW / 2 + 5);
    addDigits("pop/images/b", GameData::money, {kMoneyTags + 2, boardtag::kMoneyDigits.last}, 0,
              [base, p](int k, int n, float w) {
                  return stage::Vec2{base - (n - k) * w + 163, p.y + 2};
              });
    // The touch listener is attached to the icon, so without it the amount is still drawn but
    // neither the icon nor the plus reacts to a tap.
    if (!icon) return;

    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, icon, plus](stage::Touch* touch, stage::Event*) {
        // isDie is set from the moment no move is left until the payout ends, so the shop and the
        // offer stay closed meanwhile.
        if (GameData::isDie) return false;
        // The plus is the shop's button; it overlaps the icon's right end, so it is asked first.
        if (plus && touchInside(plus, touch)) {
            openShop();
        } else if (touchInside(icon, touch)) {
            stage::debug("to addMoney scene");
            GameData::isPlayToMoney = true;
            if (GameData::isCanBuyXianShi)
                SceneFactory::openLayer(stage::Director::getInstance()->getRunningScene(),
                                        LayerTag::XianShiLibao);
        }
        return false;
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, icon);
}

void HelloWorld::openShop() {
    auto* shop = SceneFactory::openLayer(stage::Director::getInstance()->getRunningScene(), LayerTag::Shop,
                                         kShopZOrder);
    // When the shop does not open there is no click sound and no hold, so the board keeps running.
    if (!shop) return;
    SoundManager::getInstance()->playButtonClickEffect();
    // The treasure clock stands still while the player shops, and runs on once the shop is gone.
    if (auto hold = ClockHold::create()) shop->addChild(hold);
}

void HelloWorld::add_pause(stage::Vec2 p) {
    auto button = stage::Sprite::create("pop/images/t.png");
    if (!button) return;
    const float b = button->getContentSize().width;
    // The button's width b is used for the vertical offset as well as the horizontal one.
    button->setPosition(p.x + b / 2 + 507, p.y + b / 2 + 58);
    addChild(button, 1, "pause");

    stage::Node* pause = button.get();
    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, pause](stage::Touch* touch, stage::Event*) {
        if (!touchInside(pause, touch)) return false;
        stage::debug("pause");
        // Saving comes before the paused test, so the level and the best score are stored on
        // pausing, on resuming, and even when the dialog fails to open.
        Logic::getInstance()->saveGameData();
        storeBestScore();
        auto* audio = stage::AudioEngine::getInstance();
        if (!GameData::isOffMusic) audio->playEffect("pop/sound/btn_click.mp3", false, 1.0f, 0.0f, 1.0f);
        GameData::isPlayToMoney = true;
        auto* director = stage::Director::getInstance();
        // A tap while the board is paused resumes it. Both the flag and the time scale must be
        // restored, because pausing below sets both.
        if (GameData::isPause) {
            if (!GameData::isOffMusic) audio->playBackgroundMusic("pop/sound/BGM_gkn.mp3", false);
            GameData::isPause = false;
            director->scheduler().setTimeScale(1);
            return false;
        }
        // Without its dialog there would be no way back, so the board only stands still under it.
        if (!SceneFactory::openLayer(director->getRunningScene(), LayerTag::Stop, 10)) return false;
        GameData::isPause = true;
        director->scheduler().setTimeScale(0);
        return false;
    };
    stage::Director::getInstance()->eventDispatcher().addEventListenerWithSceneGraphPriority(listener, pause);
}

void HelloWorld::UpdateStoneShow(stage::Ref*) {
    // Redraws at the remembered point. The icon is rebuilt along with the number, so its touch
    // listener is created anew too.
    add_money(money_point);
}
