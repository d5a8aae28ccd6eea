#pragma once
// Timed actions on nodes. Time is the scheduler's scaled time; an interval action started during a
// frame gets its first time on the next scheduler update and finishes when its elapsed time reaches
// its duration (1e-6 s tolerance), landing exactly on its end value.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "stage/Node.h"

namespace stage {

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Binds the action to its node and captures start values.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // Returns a fresh copy that has not run.
    virtual Ptr<Action> clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration; update(t) gets progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    // Returns the action that undoes this one (where there is one).
    virtual Ptr<FiniteTimeAction> reverse() const;
    Ptr<FiniteTimeAction> cloneFinite() const;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
};

using ActionPtr = Ptr<FiniteTimeAction>;

class MoveTo : public FiniteTimeAction {
public:
    static Ptr<MoveTo> create(float duration, Vec2 to);
    // implementation detail members may be added freely
};
class MoveBy : public FiniteTimeAction {
public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
};
class ScaleTo : public FiniteTimeAction {
public:
    static Ptr<ScaleTo> create(float duration, float s);
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
};
class ScaleBy : public FiniteTimeAction {
public:
    static Ptr<ScaleBy> create(float duration, float s);
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
};
class RotateTo : public FiniteTimeAction {
public:
    static Ptr<RotateTo> create(float duration, float deg);
};
class RotateBy : public FiniteTimeAction {
public:
    static Ptr<RotateBy> create(float duration, float deg);
};
class FadeTo : public FiniteTimeAction {
public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
};
class DelayTime : public FiniteTimeAction {
public:
    static Ptr<DelayTime> create(float duration);
};
// Runs actions one after another.
class Sequence : public FiniteTimeAction {
public:
    static Ptr<Sequence> create(std::vector<ActionPtr> actions);
};
// Runs actions side by side; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Ptr<Spawn> create(std::vector<ActionPtr> actions);
};
class Repeat : public FiniteTimeAction {
public:
    static Ptr<Repeat> create(const ActionPtr& action, unsigned times);
};
// Repeats an action without end; never done.
class RepeatForever : public Action {
public:
    static Ptr<RepeatForever> create(const ActionPtr& action);
};
class Show : public FiniteTimeAction {
public:
    static Ptr<Show> create();
};
class Hide : public FiniteTimeAction {
public:
    static Ptr<Hide> create();
};
class RemoveSelf : public FiniteTimeAction {
public:
    static Ptr<RemoveSelf> create();
};
// Calls fn once when reached.
class CallFunc : public FiniteTimeAction {
public:
    static Ptr<CallFunc> create(std::function<void()> fn);
};
// Runs action on another node (held by reference while running).
class TargetedAction : public FiniteTimeAction {
public:
    static Ptr<TargetedAction> create(Node* target, const ActionPtr& action);
};
// The cards' 3-D turn about the vertical axis, drawn as a horizontal squash: the node's orbit squash
// is |cos(angleZ)| and the node is hidden-side while facing away (see the implementation notes).
class OrbitCamera : public FiniteTimeAction {
public:
    static Ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX);
};

}  // namespace stage
