#pragma once
// The treasure-mode wheel: shown after a winning treasure run, always spins, and leads back to the
// mode choice when claimed or closed.

#include "rewards/TurntableSystem.h"

class DuobaoTurntableSystem : public TurntableSystem {
  public:
    // Builds the whole wheel; null when an image is missing.
    static stage::Ptr<DuobaoTurntableSystem> create();

    // Resets the treasure clock to a full minute, then blocks touches beneath.
    void onEnter() override;
    // Leaves for the mode choice (the prize, if any, was granted when the spin started).
    void ClickClose(stage::Ref* sender) override;
    // Tells that the treasure wheel may always spin.
    bool isCanPlay() override;
    // Replaces the running scene with a new mode choice.
    void clickGetReward() override;

    DuobaoTurntableSystem() = default;
};
