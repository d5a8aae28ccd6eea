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
    // Marks the dialog as leaving; false when it already is, so that a second press in the same frame
    // (before a scene change takes effect) neither pays nor leaves again.
    bool beginLeaving();
    bool isLeaving() const { return leaving_; }

    stage::Ptr<stage::Node> rootNode;

  private:
    stage::Ptr<stage::EventListenerTouchOneByOne> blocker_;
    bool leaving_ = false;
};
