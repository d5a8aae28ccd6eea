#pragma once
// The treasure-mode failure dialog: either button goes back to the mode choice.

#include "app/BaseLayer.h"
#include "stage/ui/Widget.h"

class AccountDuoBaoFail : public BaseLayer {
  public:
    // Makes the dialog from "TG_DBshibai.csb"; null when the layout cannot be loaded.
    static stage::Ptr<AccountDuoBaoFail> create();
    // Loads the layout into rootNode.
    bool init() override;
    // Blocks touches beneath, shows the layout and wires both buttons (their tags stay as they are).
    void onEnter() override;
    // Clicks on touch began; any release goes to the mode-choice scene.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    AccountDuoBaoFail() = default;
};
