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
    // Handles a released key: the back key runs the back-key action.
    void onKeyReleased(int keyCode, stage::Event* event);
    // Sets what the back key does on every scene (it opens packs and asks to quit, which stand on
    // the floors above this one, so main/ sets it at start-up); null leaves the key without effect.
    // Redraws what a purchase changes on the scene; the mode choice hides its bought packs.
    virtual void UpdateShow() {}
    using BackKeyAction = void (*)(BaseScene& scene);
    static void setBackKeyAction(BackKeyAction action);

    BaseScene() = default;
    ~BaseScene() override;

  protected:
    stage::Ptr<stage::Node> rootNode;
    stage::Ptr<stage::EventListenerKeyboard> keyboardListener;
};
