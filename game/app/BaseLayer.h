#pragma once
// The base of every dialog: holds the layout root and keeps touches from reaching what lies beneath.

#include "stage/Events.h"
#include "stage/Scene.h"

class BaseLayer : public stage::Layer {
  public:
    // Runs the engine's enter-stage work, then installs the touch blocker.
    void onEnter() override;
    // Installs a swallowing listener on this layer that claims every touch reaching it.
    void pingbiChuMo();

    BaseLayer() = default;
    ~BaseLayer() override;

  protected:
    stage::Ptr<stage::Node> rootNode;

  private:
    stage::Ptr<stage::EventListenerTouchOneByOne> blocker_;
};
