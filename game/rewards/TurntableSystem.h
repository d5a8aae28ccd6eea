#pragma once
// The daily lucky wheel: a ring of twelve prize cells round which a light runs, slows down and stops
// on the prize, which is drawn and granted the moment the spin starts. One spin a day; closing it
// offers the big gift pack.

#include <vector>

#include "app/BaseLayer.h"
#include "rewards/Zp_BoxData.h"
#include "stage/Sprite.h"
#include "stage/ui/Menu.h"

class TurntableSystem : public BaseLayer {
  public:
    // Node tags.
    static constexpr int kBackgroundTag = 9001;
    static constexpr int kDecorTag = 9003;  // title, dimming mask and spin button on the background
    static constexpr int kSpinMenuTag = 9201;
    static constexpr int kRewardTag = 100;
    static constexpr int kGlowTag = 101;
    // Cells in a lap of the ring; every spin runs one lap plus the prize index.
    static constexpr int kRingSize = 12;

    // Builds the whole wheel; null when an image is missing.
    static stage::Ptr<TurntableSystem> create();
    bool init() override;

    // Closes the wheel (during a spin too: the prize was granted at its start), then offers the pack.
    virtual void ClickClose(stage::Ref* sender);
    // Tells whether a spin may start now: the daily wheel allows one a day.
    virtual bool isCanPlay();
    // Leads on after the prize is claimed; the daily wheel stays where it is.
    virtual void clickGetReward();

    // Handles the start/claim toggle, which has already switched state: 1 starts a spin, 0 claims.
    void ClickGetReWard(stage::Ref* sender);
    // Draws the prize, grants it and returns the spin's step count.
    int getRandomNum();
    // Grants the prize with the given index.
    void getReward(int prizeIndex);
    // Schedules the next light step after delay seconds.
    void runTurntableGet(float delay);
    // Moves the light one cell on; stops on the prize or schedules the next step.
    void runAct(float elapsed);
    // Rebuilds the cell with the given box id, lit or unlit.
    void changeBox(int boxId, bool lit);
    // Shows the prize with its rotating glow in the middle of the wheel.
    void ShowReward(int prizeIndex);
    // Makes the prize's icon with its amount above it.
    stage::Ptr<stage::Sprite> createReward(int prizeIndex);
    // Opens the big gift pack on the running scene unless the player has one.
    void createDaLiBao();

    int getPrizeIndex() const { return prizeIndex_; }
    int getTargetSteps() const { return targetSteps_; }
    int getStepCount() const { return stepCount_; }
    bool isFinished() const { return finished_; }

    TurntableSystem() = default;

  protected:
    // Stops the running light.
    void stopSteps();

  private:
    void buildRing(stage::Node* background);
    void buildSpinButton();
    void buildCloseButton();

    int stepCount_ = 0;
    std::vector<stage::Ptr<Zp_BoxData>> cells_;
    int targetSteps_ = 0;
    int lightPosition_ = 0;
    int prizeIndex_ = 0;
    bool finished_ = false;
    // The delay the current step was scheduled with; the light's pace follows it, not frame timing.
    float stepDelay_ = 0;
    stage::Ptr<stage::Menu> spinMenu_;
    stage::Ptr<stage::Sprite> spinButton_;
};
