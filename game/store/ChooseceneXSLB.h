#pragma once
// The limited-time pack of a player short of the treasure fee: once bought it takes the fee and starts the
// treasure mode.

#include "store/XianShiLibaoLayer.h"

class ChooseceneXSLB : public XianShiLibaoLayer {
  public:
    // Makes the pack; null when its layout cannot be loaded.
    static stage::Ptr<ChooseceneXSLB> create();
    // Adds the short-of-gems caption to the common set-up.
    void onEnter() override;
    // Rebuilds the mode choice.
    bool clickClose() override;
    // Takes the treasure fee and starts the treasure mode.
    void EndReward() override;

    ChooseceneXSLB() = default;
};
