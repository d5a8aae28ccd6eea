#pragma once
// A whole number drawn as one digit image per decimal digit, growing to the left; as a gem counter it
// redraws itself on every "UpdateStoneShow".

#include "stage/Node.h"
#include "state/BoardTags.h"

class GameStone : public stage::Node {
  public:
    // Tag of the k-th digit from the left is kDigitTag + k; at most ten digits are drawn.
    // The gem counter's digits use the gem panel's range.
    static constexpr int kDigitTag = boardtag::kMoneyDigits.first;
    static constexpr int kMaxDigits = boardtag::kMoneyDigits.last - boardtag::kMoneyDigits.first + 1;
    // Name of the notification posted whenever the gem balance changes.
    static constexpr const char* kUpdateMes = "UpdateStoneShow";

    // Makes an empty display.
    static stage::Ptr<GameStone> create();
    // Draws n; the display then shows that number until the next call.
    void setStone(int n);
    // Draws the gem count and keeps following it.
    void ShowStone();
    // Redraws the gem count if this display shows gems (observer of "UpdateStoneShow").
    void UpdateShow();

    // Starts following the gem count.
    void onEnter() override;
    // Stops following the gem count.
    void onExit() override;

    GameStone() = default;
    ~GameStone() override;

  private:
    void draw(int n);
    // A display given another number (a score) is not overwritten by gem changes.
    bool showsGems_ = false;
};
