#pragma once
// The classic continue dialog after a failed level: replay it for 10 gems with 80 % of the score,
// or give up and see the failure dialog.

#include "app/BaseLayer.h"
#include "app/LateTouchGuard.h"
#include "stage/ui/Widget.h"

class AccountCommonGoOn : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Continue = 0, GiveUp = 1 };
    // Gems a continue costs.
    static constexpr int kPrice = 10;

    // Makes the dialog from "TG_PTjixu.csb"; null when the layout cannot be loaded.
    static stage::Ptr<AccountCommonGoOn> create();
    // Loads the layout into rootNode.
    bool init() override;
    // Blocks touches beneath, shows the layout and wires the two buttons.
    void onEnter() override;
    // Clicks on touch began; a release continues (paid replay, or the gift pack when gems are short)
    // or gives up.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    AccountCommonGoOn() = default;

  private:
    void continueLevel();
    void giveUp();

    LateTouchGuard continueGuard_;  // the continue spends gems
};
