#pragma once
// Touch and keyboard events and their listeners.

#include <functional>
#include <memory>

#include "stage/Node.h"

namespace stage {

class Touch : public Ref {
  public:
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setLocation(Vec2 p);  // engine use
    void setStart(Vec2 p);     // engine use

  private:
    Vec2 location_, start_, previous_;
};

class Event {
  public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }

  private:
    Type type_;
};

// Key codes the game uses; the back key is shared with escape.
enum KeyCode : int { KEY_NONE = 0, KEY_BACK = 6, KEY_ESCAPE = 6 };

class EventListener : public Ref {
  public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }  // engine use
    void setSceneGraphNode(Node* n) { node_ = n; }     // engine use
    bool isRegistered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }  // engine use
    // Paused listeners are skipped (their node is paused or not on the stage).
    bool isPaused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }  // engine use

  private:
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
};

// One touch at a time: began returns true to claim the touch; a claiming listener that swallows
// hides the touch from every listener after it. Claimers (and only they) get moved, ended and
// cancelled, in the order they claimed.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static Ptr<EventListenerTouchOneByOne> create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static Ptr<EventListenerKeyboard> create();
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    // Registers listener for node: asked in reverse draw order of the nodes, only while the node is
    // on the running scene and not paused. A null node or listener is refused with a log line.
    // Listeners of one node are asked in the order they were added. Dispatch works on a snapshot:
    // a listener added during a dispatch is first asked on the next event; one removed (or whose node
    // left the stage) during a dispatch is not called again.
    void addEventListenerWithSceneGraphPriority(const Ptr<EventListener>& listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Dispatch (called by the director).
    void dispatchTouchBegan(Vec2 p);
    void dispatchTouchMoved(Vec2 p);
    void dispatchTouchEnded(Vec2 p);
    void dispatchTouchCancelled();
    void dispatchKeyReleased(int keyCode);
    // Number of registered listeners (all kinds).
    size_t listenerCount() const;

  private:
    struct Impl;
    // Numbers the nodes under n in draw order (Node::drawIndex_).
    static void numberInDrawOrder(const Node& n, unsigned& next);
    static unsigned drawIndexOf(const Node& n) { return n.drawIndex_; }
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
