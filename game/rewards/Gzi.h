#pragma once
// One wheel cell: a frame (lit or plain) with the prize's icon and amount on it.

#include "rewards/Zp_BoxData.h"
#include "stage/Sprite.h"

class Gzi : public stage::Sprite {
  public:
    // Node tag of a cell's icon and amount images.
    static constexpr int kPartTag = 9002;
    static constexpr const char* kLitFrame = "TX_paomadeng.png";
    static constexpr const char* kPlainFrame = "K_little2.png";

    // Builds the cell of data and adds it to background (z-order 3, tag = box id); null when an
    // image is missing.
    static stage::Ptr<Gzi> create(stage::Node* background, const Zp_BoxData& data);
    bool init(stage::Node* background, const Zp_BoxData& data);

    Gzi() = default;
};
