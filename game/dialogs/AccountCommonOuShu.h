#pragma once
// The card-flip reward after an even level: eight face-down cards, one free flip of a random card,
// a paid offer that opens all eight, and the next level's board when the dialog is left.

#include <array>
#include <vector>

#include "dialogs/PokerSprite.h"
#include "stage/ui/Widget.h"
#include "store/BaseLibaoLayer.h"

class AccountCommonOuShu : public BaseLibaoLayer {
  public:
    // The rewards, one per card, in card order; RewardCount ends the range.
    enum ERewardTag : int {
        Gem1 = 0,
        Gem5,
        Gem10,
        Gem20,
        Gem50,
        Bomb,
        ChangeOneColor,
        ChangeAllColor,
        RewardCount,
    };
    // Icon image and quantity text of each reward.
    static const std::array<const char*, RewardCount> rewardicon;
    static const std::array<const char*, RewardCount> rewardText;
    // Tag of the flip-one button.
    static constexpr int kFlipTag = 1;

    // Makes the dialog from "TG_PToushu.csb"; null when the layout cannot be loaded.
    static stage::Ptr<AccountCommonOuShu> create();
    // Loads the layout; no card is laid out and nothing is drawn yet.
    bool init() override;
    // Runs the pack entry, wires the flip button and deals the eight cards face down.
    void onEnter() override;

    const char* getCloseButtonName() override { return "Button_close"; }
    const char* getRechargeButtonName() override { return "Button_qd"; }
    // Asks for the open-all purchase.
    void clickPay() override;
    // Starts the next level's board; the scene change takes the dialog with it.
    bool clickClose() override;
    // Starts the next level's board once the open-all order has brought all eight rewards.
    void SendReward() override;
    void EndReward() override {}
    // The cards open by themselves after a level, under the player's fingers.
    double quietOnOpening() const override { return LateTouchGuard::kQuietOnItsOwnSeconds; }

    // Builds the face of the card carrying reward tag: plate, icon and quantity.
    stage::Ptr<stage::Sprite> ceateRewardFontSprite(int tag);
    // Builds a card back.
    stage::Ptr<stage::Sprite> ceateRewardBackSprite();
    // Grants one reward; tags outside the table grant nothing.
    void getRewardByTag(int tag);
    // Grants the eight rewards in tag order.
    void getAllReward();
    // Turns over every card but the drawn one.
    void openAll(float dt);
    // The flip button: began clicks, ended draws a card, turns it, grants it and offers open-all.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    // Returns the cards in reward order.
    const std::vector<stage::Ptr<PokerSprite>>& getCards() const { return cards_; }
    // Returns the index of the drawn card (0 until a card is drawn).
    int getDrawnIndex() const { return drawnIndex_; }

    AccountCommonOuShu() = default;

  private:
    void dealCards();
    void flipOne(stage::Node* flipButton);

    std::vector<stage::Ptr<PokerSprite>> cards_;
    int drawnIndex_ = 0;
};
