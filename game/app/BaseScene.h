#pragma once
// The base of the load, mode-choice and board scenes: owns the back-key listener.

#include "stage/Events.h"
#include "stage/Scene.h"

class BaseScene : public stage::Scene {
  public:
    // Makes an initialised scene (the board scene is a plain BaseScene); null when init fails.
    static stage::Ptr<BaseScene> create();
    // Installs the keyboard listener, then runs the engine's scene set-up.
    bool init() override;
    // Handles a released key: the back key opens the value pack, or the exit dialog once it is owned.
    void onKeyReleased(int keyCode, stage::Event* event);

    BaseScene() = default;
    ~BaseScene() override;

  protected:
    stage::Ptr<stage::Node> rootNode;
    stage::Ptr<stage::EventListenerKeyboard> keyboardListener;
};
