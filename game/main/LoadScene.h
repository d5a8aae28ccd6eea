#pragma once
// The title screen: one pulsing start button that leads to the mode choice.

#include "app/BaseScene.h"
#include "stage/ui/Widget.h"

class LoadScene : public BaseScene {
  public:
    // Makes the scene from "LoadScene.csb"; null when the layout cannot be loaded.
    static stage::Ptr<LoadScene> create();
    // Loads the layout, creates the player profile (seeding a fresh install), installs the back key.
    bool init() override;
    // Shows the layout, pulses the start button and starts the menu music.
    void onEnter() override;
    // Handles the start button: began clicks, ended goes to the mode choice.
    void touchEvent(stage::Ref* sender, stage::ui::TouchEventType type);

    LoadScene() = default;
};
