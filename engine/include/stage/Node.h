#pragma once
// The scene-graph node: transform, children by z-order, tag and name, actions and schedules.

#include <functional>
#include <string>
#include <vector>

#include "stage/Ref.h"
#include "stage/Types.h"

namespace stage {

class Action;
class DrawList;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    // Makes an empty node.
    static Ptr<Node> create();
    virtual bool init() { return true; }

    // --- tree ---------------------------------------------------------------------------------
    // Adds child at z-order z (and tag, when given). A null child or one that already has a parent
    // is refused with a log line.
    void addChild(const Ptr<Node>& child);
    void addChild(const Ptr<Node>& child, int z);
    void addChild(const Ptr<Node>& child, int z, int tag);
    void addChild(const Ptr<Node>& child, int z, const std::string& name);
    // Removes child; with cleanup its actions, schedules and listeners (and its subtree's) stop.
    // Removing a node that is not a child logs and does nothing.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Returns the first child with the tag / name, or null (direct children only).
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Children in draw order (z-order, then order of arrival).
    const std::vector<Ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return getChildren().size(); }
    Node* getParent() const { return parent_; }
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // --- properties ---------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Moves the node among its siblings; it goes after the siblings that already have z.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }

    void setPosition(Vec2 p) { position_ = p, changed(); }
    void setPosition(float x, float y) { position_ = {x, y}, changed(); }
    const Vec2& getPosition() const { return position_; }
    // Shifts where the node and its subtree are drawn, without moving it: positions, bounding boxes,
    // hit tests and world transforms ignore the offset. Eases a move on screen (DrawOffsetTo).
    void setDrawOffset(Vec2 offset) { drawOffset_ = offset, changed(); }
    const Vec2& getDrawOffset() const { return drawOffset_; }
    void setPositionX(float x) { position_.x = x, changed(); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a, changed(); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s, changed(); }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s, changed(); }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy, changed(); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Rotation in degrees, clockwise on screen.
    void setRotation(float deg) { rotation_ = deg, changed(); }
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v, changed(); }
    bool isVisible() const { return visible_; }
    // Opacity 0..255; children are drawn with their parent's opacity multiplied in.
    void setOpacity(uint8_t o) { opacity_ = o, changed(); }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c, changed(); }
    const Color3B& getColor() const { return color_; }
    // Horizontal squash of the 3-D orbit turn: cos of the turn angle (1 = facing, 0 = edge-on).
    void setOrbitSquash(float s) { orbitSquash_ = s, changed(); }
    float getOrbitSquash() const { return orbitSquash_; }

    // --- geometry -----------------------------------------------------------------------------
    // Returns the transform from this node's space to its parent's.
    Affine getNodeToParentTransform() const;
    // Returns the transform from this node's space to world (scene) space.
    Affine getNodeToWorldTransform() const;
    // Returns the node's rectangle in its parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;

    // --- running ------------------------------------------------------------------------------
    // Tells whether the node is part of the running scene.
    bool isRunning() const { return running_; }
    // Called when the node joins / leaves the running scene (after / before its children).
    virtual void onEnter();
    virtual void onExit();

    // --- actions --------------------------------------------------------------------------------
    // Starts action on this node; returns it (a copy when that action object is already running).
    // Actions, schedules and listeners of a node that is off the stage wait until it enters.
    Action* runAction(const Ptr<Action>& action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ------------------------------------------------------------------------------
    using StepFn = std::function<void(float)>;
    // Runs fn every interval seconds of scaled time (0: every frame) under key; replaces a schedule
    // of the same key.
    void schedule(StepFn fn, float interval, const std::string& key);
    // Runs fn once after delay seconds of scaled time under key.
    void scheduleOnce(StepFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's schedules, actions and touch listeners.
    void pause();
    void resume();

    // --- drawing ------------------------------------------------------------------------------
    // Adds this node's own visual (not its children's) to the frame; the default draws nothing.
    virtual void draw(DrawList& list, const Affine& world, float opacity) const;
    // Marks a one-colour fill (a dialog's dimmer) to be drawn over the whole frame, the bands beside
    // the design area included; everything else stays clipped to the design area.
    void setCoversFrame(bool covers);
    bool coversFrame() const { return coversFrame_; }
    // Looks up again the images of this node and its subtree by their asset names, after the
    // assets' language changed; a node whose image is gone keeps the one it has.
    void reloadImages();
    // Returns the node's class name, as tree dumps show it ("Sprite", "Label").
    virtual std::string typeName() const;

  protected:
    // Made by create() (makeRef), never on their own.
    Node();
    ~Node() override;

    // Looks up this node's own images again (reloadImages); the default has none.
    virtual void reloadOwnImages() {}

    // Tells the director that what this node draws has changed (nothing while it is off the stage),
    // so that the next frame is drawn. Every setter that changes the picture calls it.
    void changed() const;

  private:
    friend class Director;
    friend class EventDispatcher;
    std::vector<Ptr<Node>>::iterator placeFor(int z);
    void insertChild(const Ptr<Node>& child, int z);
    void detachChild(size_t index, bool cleanup);
    Affine localTransform(float squash) const;
    void visit(DrawList& list, const Affine& parentWorld, float parentOpacity) const;

    // What the draw walk reads comes first and together, so the walk touches fewer cache lines a node.
    std::vector<Ptr<Node>> children_;  // in draw order: z, then arrival
    int z_ = 0;
    bool visible_ = true;
    bool coversFrame_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    Vec2 position_;
    Vec2 drawOffset_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, orbitSquash_ = 1;

    Node* parent_ = nullptr;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;
    int tag_ = INVALID_TAG;
    bool running_ = false;
    mutable unsigned drawIndex_ = 0;  // position in the last touch-order walk (EventDispatcher)
    std::string name_;
};

}  // namespace stage
