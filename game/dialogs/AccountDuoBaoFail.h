#pragma once
// The treasure-mode failure dialog: shows the final score and the treasure best; HOME and the close
// button go back to the mode choice, PLAY AGAIN pays the fee and starts a new treasure game.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "stage/ui/Widget.h"

class AccountDuoBaoFail : public BaseLayer {
  public:
    // Tag of PLAY AGAIN; the other two buttons keep the tags their layout gives them.
    static constexpr int kAgainTag = 2;

    // Makes the dialog from "TG_DBshibai.csb" with the current score; null when the layout cannot be
    // loaded.
    static stage::Ptr<AccountDuoBaoFail> create();
    // Loads the layout into rootNode and draws the score and the treasure best on its plate.
    bool init() override;
    // Blocks touches beneath, shows the layout and wires the buttons.
    void onEnter() override;
    // Clicks on touch began; a release acts once: PLAY AGAIN pays the fee (or, short of gems, opens
    // the pack that sells it), any other button goes to the mode-choice scene.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    // Returns the score the dialog shows.
    int getScore() const { return score_; }

    AccountDuoBaoFail() = default;

  private:
    void playAgain();

    int score_ = 0;
    // PLAY AGAIN spends gems: it ignores a touch begun before the dialog showed or just after.
    LateTouchGuard againGuard_;
};
