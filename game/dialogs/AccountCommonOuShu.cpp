/*
 * Deals a tray of face-down reward cards, gives one away at random and offers to open them all for
 * payment. The cards are dealt on the first entry; the flip button then leads through touchEvent
 * to flipOne, which draws a card, grants its reward, reveals the purchase button and schedules
 * openAll to turn the rest. Closing the dialog or completing the purchase starts the board.
 */
#include "dialogs/AccountCommonOuShu.h"

#include <cstdio>
#include <string>

#include "app/DialogFlow.h"
#include "app/Language.h"
#include "app/MenuButtons.h"
#include "profile/ProductGoods.h"
#include "profile/UserData.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Random.h"
#include "stage/ui/Layout.h"

namespace {

// Dark brown reads on the cream card face.
constexpr stage::Color4B kQuantityColour{96, 52, 20, 255};
constexpr int kCardCount = AccountCommonOuShu::RewardCount;
// The counts must agree because the index of a drawn card is handed to grantCardReward as the
// reward.
static_assert(kCardCount == kCardRewardCount);
// Card faces are drawn small enough for two rows of four on the tray.
constexpr float kFaceScale = 0.66f;
// Icon above and quantity below the face's centre.
constexpr float kFaceOffset = 50;
constexpr float kQuantityFontSize = 36;
// The drawn card turns over in a second; the rest follow two seconds after the press.
constexpr float kTurnSeconds = 1.0f;
constexpr float kOpenAllDelay = 2.0f;

}  // namespace

// Entries follow ERewardTag, as in the text table below: tag 3 (Gem20) takes Icon_z3.png and "20".
// Tags 0 and 1 share an icon and differ in the text alone.
const std::array<const char*, AccountCommonOuShu::RewardCount> AccountCommonOuShu::rewardicon = {
    "Icon_z1.png", "Icon_z1.png",     "Icon_z2.png",        "Icon_z3.png",
    "Icon_z4.png", "Icon_zhadan.png", "Icon_tiaosepan.png", "Icon_caihong.png",
};
// For display only; what a card really gives is decided by grantCardReward.
const std::array<const char*, AccountCommonOuShu::RewardCount> AccountCommonOuShu::rewardText = {
    "1", "5", "10", "20", "50", "1", "1", "1",
};

stage::Ptr<AccountCommonOuShu> AccountCommonOuShu::create() {
    return stage::createWith<AccountCommonOuShu>();
}

bool AccountCommonOuShu::init() {
    if (!loadLayout("TG_PToushu.csb")) return false;
    cards_.clear();
    drawnIndex_ = 0;
    return true;
}

void AccountCommonOuShu::onEnter() {
    BaseLibaoLayer::onEnter();
    showLayout();
    bindButton("Button_fyz", kFlipTag, &AccountCommonOuShu::touchEvent);
    // A dialog that enters the stage again keeps the cards it dealt.
    if (cards_.empty()) dealCards();
}

void AccountCommonOuShu::dealCards() {
    auto* tray = stage::ui::findByName(rootNode.get(), "K_big3");
    if (!tray) {
        stage::log("AccountCommonOuShu: layout has no K_big3, no cards are dealt");
        return;
    }
    char name[32];
    for (int i = 1; i <= kCardCount; ++i) {
        // Layout names count from 1 and reward tags from 0, so zhengmian_1 marks the place of the
        // card with tag 0.
        std::snprintf(name, sizeof name, "zhengmian_%d", i);
        auto* marker = tray->getChildByName(name);
        std::snprintf(name, sizeof name, "beimian_%d", i);
        if (auto* placeholder = tray->getChildByName(name)) placeholder->setVisible(false);
        auto card = PokerSprite::create(ceateRewardFontSprite(i - 1), ceateRewardBackSprite());
        if (!marker || !card) {
            stage::log("AccountCommonOuShu: card %d cannot be dealt", i);
            // A skipped card leaves cards_ short of kCardCount, and flipOne then refuses to draw,
            // as positions would no longer match reward tags.
            continue;
        }
        card->setPosition(marker->getPosition());
        tray->addChild(card);
        marker->setVisible(false);
        cards_.push_back(card);
    }
}

stage::Ptr<stage::Sprite> AccountCommonOuShu::ceateRewardFontSprite(int tag) {
    // RewardCount is the end mark and not a reward; both tables are indexed without a further
    // check below.
    if (tag < 0 || tag >= RewardCount) return nullptr;
    auto face = stage::Sprite::create("K_little1.png");
    if (!face) return nullptr;
    face->setScale(kFaceScale);
    const auto size = face->getContentSize();
    // A missing icon or label is merely left off; the card is still dealt, which keeps the draw
    // possible.
    if (auto icon = stage::Sprite::create(rewardicon[tag])) {
        icon->setPosition({size.width / 2, size.height / 2 + kFaceOffset});
        face->addChild(icon);
    }
    const std::string text = Language::label("card_count", {rewardText[tag]});
    if (auto quantity = stage::Label::createWithSystemFont(text, "Consolas", kQuantityFontSize)) {
        quantity->setPosition({size.width / 2, size.height / 2 - kFaceOffset});
        quantity->setTextColor(kQuantityColour);
        face->addChild(quantity);
    }
    return face;
}

stage::Ptr<stage::Sprite> AccountCommonOuShu::ceateRewardBackSprite() {
    return stage::Sprite::create("K_little3.png");
}

void AccountCommonOuShu::getRewardByTag(int tag) {
    grantCardReward(tag);
}

void AccountCommonOuShu::getAllReward() {
    // Lives until the function returns, so that all the grants below fall within it.
    UserData::Transaction all;
    for (int tag = 0; tag < RewardCount; ++tag) getRewardByTag(tag);
}

void AccountCommonOuShu::openAll(float) {
    // The drawn card is passed over because flipOne has already turned it.
    for (int i = 0; i < static_cast<int>(cards_.size()); ++i)
        if (i != drawnIndex_) cards_[i]->open(kTurnSeconds);
}

void AccountCommonOuShu::clickPay() {
    requestPay(codeOf(ProductId::AllCards));
}

bool AccountCommonOuShu::clickClose() {
    dialogflow::startBoard();
    return true;
}

void AccountCommonOuShu::SendReward() {
    // The bridge has granted all eight rewards.
    dialogflow::startBoard();
}

void AccountCommonOuShu::touchEvent(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (ignoresTouch(sender, type)) return;
    auto tag = releasedButtonTag(sender, type);
    if (tag && *tag == kFlipTag) flipOne(dynamic_cast<stage::Node*>(sender));
}

void AccountCommonOuShu::flipOne(stage::Node* flipButton) {
    // The button hides at once, so the one free draw cannot be taken twice.
    if (!flipButton || !flipButton->isVisible() || cards_.size() != static_cast<size_t>(kCardCount)) return;
    // The full set is on the tray here, so the index is also the reward tag passed to
    // getRewardByTag below.
    drawnIndex_ = stage::random(0, kCardCount - 1);
    auto& card = cards_[drawnIndex_];
    card->open(kTurnSeconds);
    flipButton->setVisible(false);
    card->ShowSelect(stage::Sprite::create("Icon_duihao.png"));
    if (auto* openAllButton = stage::ui::findByName(rootNode.get(), getRechargeButtonName())) {
        openAllButton->setVisible(true);
        // The guard is told at the moment the button appears, so that a touch already under way
        // does not start a purchase.
        payGuard_.shown();
    }
    // By then the drawn card, which turns in 1 second, has been face up for about another second.
    scheduleOnce([this](float dt) { openAll(dt); }, kOpenAllDelay, "openAll");
    // Granted at once and not when the cards have turned, so leaving during the animation does not
    // cost the player the reward.
    getRewardByTag(drawnIndex_);
}
