/*
 * Builds the wheel in init, then plays a spin as a chain of one-shot timers. A press on the spin
 * toggle reaches ClickGetReWard, which draws and grants the prize through getRandomNum and books
 * the first step. From there runAct moves the light, counts the step and books the next until the
 * target count, where ShowReward displays the prize; the next press claims it and closes the
 * wheel. A prize index doubles as a ring index, so buildRing has to lay the cells in the order of
 * kWheelPrizes.
 */
#include "rewards/TurntableSystem.h"

#include <algorithm>

#include "app/SceneFactory.h"
#include "app/SoundManager.h"
#include "profile/GlobalInfo.h"
#include "profile/UserData.h"
#include "rewards/Gzi.h"
#include "rewards/WheelPrizes.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"

namespace {

// Names the pending step: runTurntableGet books under this key, runAct and stopSteps cancel by it.
constexpr const char* kStepKey = "runAct";

constexpr float kFirstStepDelay = 0.1f;
// Over its last five steps the light slows by this much a step, up to the longest pause.
constexpr float kSlowDownPerStep = 0.1f;
constexpr float kLongestStepDelay = 1.5f;
constexpr int kSlowSteps = 5;

// Ring geometry in the background's space, from the plain cell's size.
constexpr float kRingLeft = 107;
constexpr float kRingRightInset = 34;
constexpr float kTopRowDrop = 230;
constexpr float kRightColumnDrop = 234;
constexpr float kBottomRowY = 170;
constexpr float kLeftColumnBase = 174;

constexpr float kBackgroundDrop = 16;
// The spin button sits in the lower half of the ring's empty middle, clear of anything below the
// wheel (the player id on the mode choice, the prop bar on the board), a little smaller so that it
// keeps off the cells; the prize shows in the upper half, its glow sized to that half.
constexpr float kSpinButtonDrop = 122;
constexpr float kSpinButtonScale = 0.86f;
constexpr float kTitleRise = 375;
constexpr float kToggleRise = 10;
constexpr float kMaskScale = 2000;
constexpr float kCloseInsetRight = 25;
constexpr float kCloseInsetTop = 191;
constexpr float kCloseScreenMargin = 4;
constexpr float kRewardRise = -6;
constexpr float kGlowScale = 0.7f;
constexpr float kAmountRise = 45;
constexpr float kRewardStartScale = 0.1f;
constexpr float kRewardEndScale = 1.0f;

// Mask and decor are ordered inside the background and the spin menu inside the spin button;
// background, close and reward are ordered on the layer itself, so the prize comes above the
// wheel.
enum ZOrder : int { kMaskZ = -1, kSpinMenuZ = 0, kDecorZ = 2, kBackgroundZ = 3, kCloseZ = 4, kRewardZ = 5 };

stage::Vec2 visibleSize() {
    auto size = stage::Director::getInstance()->getVisibleSize();
    return {size.width, size.height};
}

// Returns a size component cut to a whole number, as the ring's formulas use it.
float whole(float v) {
    return static_cast<float>(static_cast<int>(v));
}

}  // namespace

stage::Ptr<TurntableSystem> TurntableSystem::create() {
    return stage::createWith<TurntableSystem>();
}

bool TurntableSystem::init() {
    if (!BaseLayer::init()) return false;
    const stage::Vec2 vs = visibleSize();
    auto background = stage::Sprite::create("K_big1.png");
    if (!background) return false;
    background->setPosition(vs.x / 2, vs.y / 2 - kBackgroundDrop);
    const float w0 = whole(background->getContentSize().width);
    const float h0 = whole(background->getContentSize().height);

    // Created before buildSpinButton runs, which reads its size and hangs the menu on it.
    spinButton_ = stage::Sprite::create("Button_yellow.png");
    auto title = stage::Sprite::create("Text_roll.png");
    auto mask = stage::Sprite::create("mengban.png");
    if (!spinButton_ || !title || !mask) return false;
    spinButton_->setPosition(w0 / 2, h0 / 2 - kSpinButtonDrop);
    spinButton_->setScale(kSpinButtonScale);
    title->setPosition(w0 / 2, h0 / 2 + kTitleRise);
    background->addChild(title, kDecorZ, kDecorTag);
    // The mask darkens the whole screen behind the wheel.
    mask->setPosition(w0 / 2, h0 / 2);
    mask->setScale(kMaskScale);
    mask->setCoversFrame(true);
    background->addChild(mask, kMaskZ, kDecorTag);

    buildRing(background.get());
    buildSpinButton();
    // buildSpinButton returns nothing; a spinMenu_ still null is its sign of failure.
    if (!spinMenu_) return false;
    buildCloseButton();

    background->addChild(spinButton_, kDecorZ, kDecorTag);
    addChild(background, kBackgroundZ, kBackgroundTag);
    return true;
}

// Box ids count skipped slots too, so the rows get 0-3 and 8-11, the columns 4-5 and 12-13. The
// bottom row runs right to left and the left column upwards, which keeps the ring clockwise. With
// a cell 141 wide the top row would stand at x = 107, 248, 389 and 530, and the right column at 4
// * 141 - 34 = 530, in line with its last cell.
void TurntableSystem::buildRing(stage::Node* background) {
    stage::Size cell;
    if (auto probe = stage::Sprite::create(Gzi::kPlainFrame)) cell = probe->getContentSize();
    const float cw = whole(cell.width), ch = whole(cell.height);
    const float h0 = whole(background->getContentSize().height);

    // Four sides of four slots each, clockwise from the top left; the two corner slots of the side
    // columns are already taken by the rows, so those columns keep only their middle two.
    int boxId = 0;
    for (int side = 0; side < 4; ++side) {
        for (int slot = 0; slot < 4; ++slot, ++boxId) {
            stage::Vec2 point;
            if (side == 0)
                point = {kRingLeft + slot * cw, h0 - kTopRowDrop};
            else if (side == 1 && slot < 2)
                point = {4 * cw - kRingRightInset, h0 - kRightColumnDrop - (slot + 1) * ch};
            else if (side == 2)
                point = {(4 - slot) * cw - kRingRightInset, kBottomRowY};
            else if (side == 3 && slot < 2)
                point = {kRingLeft, kLeftColumnBase + (slot + 1) * ch};
            else
                continue;
            // Box 0 starts lit because a spin's first step lights ring index 0.
            cells_.push_back(Zp_BoxData::create(boxId, boxId == 0, point));
        }
    }

    std::vector<int32_t> ring;
    for (const auto& data : cells_) {
        Gzi::create(background, *data);
        ring.push_back(data->get_boxid());
    }
    // runAct reads this list back to turn a ring index into a box id; index 6, for example, is box
    // 8.
    GlobalInfo::getInstance()->set_gizilist(ring);
}

void TurntableSystem::buildSpinButton() {
    auto start = stage::MenuItemImage::create("Text_kscj.png", "Text_kscj.png");
    auto claim = stage::MenuItemImage::create("Text_lqjl.png", "Text_lqjl.png");
    if (!start || !claim) return;
    // Item 0 reads start and item 1 claim. The toggle flips before the callback, so pressing start
    // arrives as index 1.
    auto toggle = stage::MenuItemToggle::createWithCallback(
        [this](stage::Ref* sender) { ClickGetReWard(sender); }, {start, claim});
    if (!toggle) return;
    toggle->setName("Toggle_spin");
    const auto& button = spinButton_->getContentSize();
    toggle->setPosition(button.width / 2, button.height / 2 + kToggleRise);
    spinMenu_ = stage::Menu::create({toggle});
    spinMenu_->setPosition(0, 0);
    spinButton_->addChild(spinMenu_, kSpinMenuZ, kSpinMenuTag);
}

void TurntableSystem::buildCloseButton() {
    auto close = stage::MenuItemImage::create("Button_close.png", "Button_close.png",
                                              [this](stage::Ref* sender) { ClickClose(sender); });
    if (!close) return;
    close->setName("Button_close");
    const stage::Vec2 vs = visibleSize();
    // On a narrow screen the button moves in just far enough to stay whole.
    const float inset = std::max(kCloseInsetRight, close->getContentSize().width / 2 + kCloseScreenMargin);
    // A button 60 wide gets an inset of max(25, 60 / 2 + 4) = 34; up to 42 wide it keeps 25.
    close->setPosition(vs.x - inset, vs.y - kCloseInsetTop);
    auto menu = stage::Menu::create({close});
    menu->setPosition(0, 0);
    addChild(menu, kCloseZ);
}

void TurntableSystem::ClickClose(stage::Ref*) {
    // Keeps the layer alive until the method ends, since removeFromParent may drop the last other
    // reference.
    stage::Ptr<TurntableSystem> keep(this);
    SoundManager::getInstance()->playButtonClickEffect();
    stopSteps();
    removeFromParent(true);
    createDaLiBao();
}

bool TurntableSystem::isCanPlay() {
    return UserData::getInstance()->getDaZhuanpanUseNum() == 0;
}

// ClickGetReWard calls this before it removes the layer, so an override still finds the wheel on
// its parent.
void TurntableSystem::clickGetReward() {}

void TurntableSystem::ClickGetReWard(stage::Ref* sender) {
    stage::Ptr<TurntableSystem> keep(this);
    auto* toggle = dynamic_cast<stage::MenuItemToggle*>(sender);
    if (!toggle) return;
    SoundManager::getInstance()->playButtonClickEffect();
    if (toggle->getSelectedIndex() == 1) {
        // With the day's spin used, the press just closes the wheel, without offering the gift
        // pack.
        if (!isCanPlay()) {
            removeFromParent(true);
            return;
        }
        // runAct raises the count before comparing it, so starting at -1 makes the first step
        // number 0, the one that lights ring index 0.
        stepCount_ = -1;
        finished_ = false;
        {
            // The prize is drawn and granted at the press; it and the day's spin reach the store together.
            UserData::Transaction spin;
            targetSteps_ = getRandomNum();
            UserData::getInstance()->addDaZhuanpanUseNum(1);
        }
        auto ring = GlobalInfo::getInstance()->get_gizilist();
        // After a spin lightPosition_ is one past the lit cell: prize 3 leaves it at 4, so ring[3]
        // goes plain here. At 0 nothing has run yet, and the cell lit by buildRing is where the
        // light starts anyway.
        if (lightPosition_ > 0) {
            --lightPosition_;
            if (lightPosition_ < static_cast<int>(ring.size())) changeBox(ring[lightPosition_], false);
        }
        // Clears the prize and glow a former spin left on the layer.
        for (int tag : {kRewardTag, kGlowTag})
            if (getChildByTag(tag)) removeChildByTag(tag);
        lightPosition_ = 0;
        runTurntableGet(kFirstStepDelay);
        // Stays hidden while the light runs; runAct shows it again on the last step.
        spinButton_->setVisible(false);
        return;
    }
    // Claim: only once the light has stopped; a press before that changes nothing.
    if (!finished_) {
        // The press has already flipped the toggle to start, so it is put back to claim.
        toggle->setSelectedIndex(1);
        return;
    }
    clickGetReward();
    createDaLiBao();
    stopSteps();
    removeFromParent(true);
}

int TurntableSystem::getRandomNum() {
    prizeIndex_ = wheelPrizeForDraw(stage::random(0, kWheelWeightTotal - 1));
    getReward(prizeIndex_);
    // Step n lights ring index n % 12, so one lap plus the index ends on the prize. A draw of 2500
    // gives prize 2 and target 14: fifteen steps, numbered 0 to 14, and 14 % 12 = 2.
    return prizeIndex_ + kRingSize;
}

void TurntableSystem::getReward(int prizeIndex) {
    grantWheelPrize(prizeIndex);
}

void TurntableSystem::runTurntableGet(float delay) {
    stepDelay_ = delay;
    scheduleOnce([this](float elapsed) { runAct(elapsed); }, delay, kStepKey);
}

void TurntableSystem::runAct(float elapsed) {
    auto ring = GlobalInfo::getInstance()->get_gizilist();
    if (!ring.empty()) {
        const int last = static_cast<int>(ring.size()) - 1;
        // Wraps after a full lap: lighting index 11 leaves the position at 12, which becomes 0.
        if (lightPosition_ > last) lightPosition_ = 0;
        changeBox(ring[lightPosition_], true);
        // The cell behind the light goes plain; behind index 0 that is the last cell of the ring.
        changeBox(ring[lightPosition_ == 0 ? last : lightPosition_ - 1], false);
        ++lightPosition_;
    }
    // Counted even when the ring is empty, so the spin still reaches its target and ends.
    ++stepCount_;
    unschedule(kStepKey);
    stage::debug("------%f----times=%d-", elapsed, stepCount_);
    if (stepCount_ == targetSteps_) {
        ShowReward(prizeIndex_);
        finished_ = true;
        spinButton_->setVisible(true);
    } else if (stepCount_ < targetSteps_) {
        float delay = stepDelay_;
        // The raise builds on the previous delay. For target 15, steps 10 to 14 each add 0.1, so
        // the pauses grow from 0.2 to 0.6 seconds, while earlier steps keep 0.1.
        if (stepCount_ > targetSteps_ - (kSlowSteps + 1)) delay += kSlowDownPerStep;
        runTurntableGet(std::min(delay, kLongestStepDelay));
    }
}

void TurntableSystem::changeBox(int boxId, bool lit) {
    auto* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    auto* cell = background->getChildByTag(boxId);
    if (!cell) return;
    // Read before the cell is removed, because the rebuilt cell must take the same place.
    const stage::Vec2 point = cell->getPosition();
    background->removeChild(cell);
    // The fresh data also replaces the entry in cells_, so the list keeps matching what is on the
    // wheel.
    auto data = Zp_BoxData::create(boxId, lit, point);
    for (auto& kept : cells_)
        if (kept->get_boxid() == boxId) kept = data;
    Gzi::create(background, *data);
}

void TurntableSystem::ShowReward(int prizeIndex) {
    auto glow = stage::Sprite::create("TX_guang.png");
    auto reward = createReward(prizeIndex);
    const stage::Vec2 vs = visibleSize();
    const stage::Vec2 centre{vs.x / 2, vs.y / 2 + kRewardRise};
    // Glow and prize are independent: if one image fails to load, the other is still shown.
    if (glow) {
        glow->setPosition(centre);
        glow->setScale(kGlowScale);
        glow->runAction(stage::RepeatForever::create(stage::RotateBy::create(1, 360)));
        addChild(glow, kRewardZ, kGlowTag);
    }
    if (reward) {
        reward->setPosition(centre);
        reward->setScale(kRewardStartScale);
        // Grows the prize from a tenth to full size in one second; its amount is a child of the
        // icon and grows with it.
        reward->runAction(stage::ScaleTo::create(1, kRewardEndScale));
        addChild(reward, kRewardZ, kRewardTag);
    }
}

stage::Ptr<stage::Sprite> TurntableSystem::createReward(int prizeIndex) {
    if (prizeIndex < 0 || prizeIndex >= static_cast<int>(kWheelPrizes.size())) return nullptr;
    const WheelPrize& prize = kWheelPrizes[prizeIndex];
    auto icon = stage::Sprite::create(prize.icon);
    if (!icon) return nullptr;
    // Without the amount image the icon is returned alone.
    if (auto amount = stage::Sprite::create(prize.amount)) {
        const auto& size = icon->getContentSize();
        amount->setPosition(size.width / 2, size.height + kAmountRise);
        icon->addChild(amount);
    }
    return icon;
}

void TurntableSystem::createDaLiBao() {
    if (UserData::getInstance()->getDaLiBaoNum() != 0) return;
    // Opened on the running scene, not on this layer, because ClickClose has already removed the
    // wheel by then.
    SceneFactory::openLayer(stage::Director::getInstance()->getRunningScene(), LayerTag::DaLibao);
}

void TurntableSystem::stopSteps() {
    // At most one step is booked ahead, so cancelling it ends the whole chain.
    unschedule(kStepKey);
}
