#pragma once
// The moment of a won treasure game: a "YOU WON!" banner with the final score, then the treasure
// wheel. It opens over the board as the clock runs out; a tap (once the banner has landed) or its
// time brings the wheel.

#include "app/BaseLayer.h"

class TreasureWinLayer : public BaseLayer {
  public:
    // How long the banner stands before the wheel opens, and after how long a tap may skip it.
    static constexpr float kShowSeconds = 2.5f;
    static constexpr float kSkippableAfter = 0.8f;

    // Makes the banner from "TG_DBwin.csb" with the current score; null when the layout cannot be loaded.
    static stage::Ptr<TreasureWinLayer> create();
    bool init() override;
    // Blocks touches beneath, shows the layout, plays its entrance and counts down to the wheel.
    void onEnter() override;
    std::string typeName() const override { return "TreasureWinLayer"; }

    // Returns the score the banner shows.
    int getScore() const { return score_; }

    TreasureWinLayer() = default;

  private:
    // Opens the wheel in the banner's place, once.
    void openWheel();

    int score_ = 0;
    float shownFor_ = 0;
};
