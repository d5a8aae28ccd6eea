#pragma once
// The gem balance as the board's head-up panel draws it (the gem capsule, its digits and the green
// plus), for screens without a board: it follows every "UpdateStoneShow", and its plus opens the shop.

#include "stage/Node.h"

class GemPanel : public stage::Node {
  public:
    // Name of the plus button, for taps by name.
    static constexpr const char* kPlusName = "Button_addGems";

    // Makes the panel centred on its position; null when the capsule image is missing.
    static stage::Ptr<GemPanel> create();
    bool init() override;
    std::string typeName() const override { return "GemPanel"; }
};
