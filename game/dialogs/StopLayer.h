#pragma once
// The pause dialog over a frozen board: close and continue resume it, leave goes to the mode choice,
// the language switch shows the game in the other language at once.

#include "app/BaseLayer.h"
#include "stage/ui/Widget.h"

class StopLayer : public BaseLayer {
  public:
    // Button tags set on entry.
    enum ButtonTag : int { Close = 0, Leave = 1, Continue = 2, Lang = 3 };

    // Makes the dialog from "Stop.csb"; null when the layout cannot be loaded.
    static stage::Ptr<StopLayer> create();
    // Loads the layout into rootNode.
    bool init() override;
    // Blocks touches beneath, shows the layout and wires the four buttons.
    void onEnter() override;
    // Handles the buttons: began clicks, ended continues or leaves by the tag.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    StopLayer() = default;
};
