#pragma once
// The classic failure dialog: shows the final score and the classic best, then leads to the mode
// choice or straight into a new classic game.

#include "app/BaseLayer.h"
#include "stage/ui/Widget.h"

class AccountCommonFail : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Confirm = 0, Close = 1, Again = 2 };

    // Makes the dialog from "TG_PTshibai.csb" with the current score; null when the layout cannot be
    // loaded.
    static stage::Ptr<AccountCommonFail> create();
    // Loads the layout and draws the score and the best score on its plate.
    bool init() override;
    // Blocks touches beneath, shows the layout and wires the two buttons.
    void onEnter() override;
    // Clicks on touch began; HOME or close goes to the mode-choice scene, PLAY AGAIN starts a new
    // classic game; once, whatever is pressed after.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    // Returns the score the dialog shows.
    int getScore() const { return score_; }

    AccountCommonFail() = default;

  private:
    int score_ = 0;
};
