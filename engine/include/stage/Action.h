#pragma once
// Timed actions on nodes, run by the scheduler on scaled time.
//
// Timing on the fixed clock:
// - runAction binds the action to its node at once (start values are read then; a Sequence reads
//   each part's start values when that part begins). The first time it receives is the next
//   scheduler update's dt, so a 0.8 s ScaleBy started during frame k finishes in frame k + 48 on
//   1/60 s frames and lands exactly on its end value (t = 1 is reached when the elapsed time is
//   within 1e-6 s of the duration).
// - Sequence carries the time left over by a finished part into the next part within the same
//   update, and instant parts (Show, Hide, CallFunc, RemoveSelf, zero-length TargetedAction) run in
//   the update in which they are reached. A part that follows always gets at least a zero-time step,
//   so its start value is applied in the same frame as the part before it ended.
// - Repeat and RepeatForever begin the next cycle with the leftover time; a cycle that ended exactly
//   on the update begins again on the next update, so a cycle of d seconds repeats every d seconds.
// - An action whose node is cleaned up while it runs (RemoveSelf, or a CallFunc removing its node
//   with clean-up) ends there: parts after it do not run.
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
    // Returns the scaled time received since the action started.
    double getElapsed() const { return elapsed_; }

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    // Returns progress 0..1 for the elapsed time (1 within 1e-6 s of the end).
    float progress() const;
    // Steps a composite to progress t (forward only).
    void stepTo(float t);
    float duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

using ActionPtr = Ptr<FiniteTimeAction>;

// Carries one point of a node (its position, its draw offset) from where it is when the action
// starts to `to`, along an easing curve.
class PointTo : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    PointTo(float duration, Vec2 to) : FiniteTimeAction(duration), to_(to) {}
    // Returns the point's value on node.
    virtual Vec2 read(const Node& node) const = 0;
    // Sets the point's value on node.
    virtual void write(Node& node, Vec2 point) const = 0;
    // Maps progress 0..1 onto the share of the way covered, 0..1.
    virtual float ease(float t) const { return t; }
    Vec2 to_;

  private:
    Vec2 start_;
};

// Moves the node to `to` at an even pace.
class MoveTo : public PointTo {
  public:
    static Ptr<MoveTo> create(float duration, Vec2 to);
    Ptr<Action> clone() const override;

  protected:
    MoveTo(float duration, Vec2 to) : PointTo(duration, to) {}
    Vec2 read(const Node& node) const override { return node.getPosition(); }
    void write(Node& node, Vec2 point) const override { node.setPosition(point); }
};

// Eases the node's draw offset to `to`, fast at first and slowing to a stop (quadratic ease-out);
// the node's position does not change.
class DrawOffsetTo : public PointTo {
  public:
    static Ptr<DrawOffsetTo> create(float duration, Vec2 to);
    Ptr<Action> clone() const override;

  protected:
    DrawOffsetTo(float duration, Vec2 to) : PointTo(duration, to) {}
    Vec2 read(const Node& node) const override { return node.getDrawOffset(); }
    void write(Node& node, Vec2 point) const override { node.setDrawOffset(point); }
    float ease(float t) const override { return 1 - (1 - t) * (1 - t); }
};

// Moves by delta; moves made meanwhile by others (or another MoveBy) add up.
class MoveBy : public FiniteTimeAction {
  public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    explicit MoveBy(float d = 0, Vec2 delta = {}) : FiniteTimeAction(d), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    Vec2 delta_, start_, previous_;
};
class ScaleTo : public FiniteTimeAction {
  public:
    static Ptr<ScaleTo> create(float duration, float s);
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
    explicit ScaleTo(float d = 0, double sx = 1, double sy = 1) : FiniteTimeAction(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  protected:
    double startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};
// Scales by a factor; the reverse divides by it (computed in double, so a pulse returns exactly).
class ScaleBy : public ScaleTo {
  public:
    static Ptr<ScaleBy> create(float duration, float s);
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
    explicit ScaleBy(float d = 0, double sx = 1, double sy = 1) : ScaleTo(d, 1, 1), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    double byX_ = 1, byY_ = 1;
};
// Turns to an angle the short way round.
class RotateTo : public FiniteTimeAction {
  public:
    static Ptr<RotateTo> create(float duration, float deg);
    explicit RotateTo(float d = 0, float deg = 0) : FiniteTimeAction(d), to_(deg) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    float start_ = 0, to_ = 0, diff_ = 0;
};
class RotateBy : public FiniteTimeAction {
  public:
    static Ptr<RotateBy> create(float duration, float deg);
    explicit RotateBy(float d = 0, float deg = 0) : FiniteTimeAction(d), by_(deg) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    float start_ = 0, by_ = 0;
};
class FadeTo : public FiniteTimeAction {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    explicit FadeTo(float d = 0, uint8_t o = 255) : FiniteTimeAction(d), to_(o) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override;

  private:
    uint8_t start_ = 255, to_ = 255;
};
class DelayTime : public FiniteTimeAction {
  public:
    static Ptr<DelayTime> create(float duration);
    explicit DelayTime(float d = 0) : FiniteTimeAction(d) {}
    void update(float) override {}
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};
// Runs actions one after another.
class Sequence : public FiniteTimeAction {
  public:
    static Ptr<Sequence> create(std::vector<ActionPtr> actions);
    explicit Sequence(std::vector<ActionPtr> actions = {});
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { stepTo(t); }
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
    bool partStarted_ = false;
};
// Runs actions side by side; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
  public:
    static Ptr<Spawn> create(std::vector<ActionPtr> actions);
    explicit Spawn(std::vector<ActionPtr> actions = {});
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { stepTo(t); }
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    std::vector<ActionPtr> actions_;
};
class Repeat : public FiniteTimeAction {
  public:
    static Ptr<Repeat> create(const ActionPtr& action, unsigned times);
    Repeat(ActionPtr action = nullptr, unsigned times = 0);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { stepTo(t); }
    void stop() override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

  private:
    ActionPtr inner_;
    unsigned times_ = 0, done_ = 0;
    bool innerStarted_ = false;
};
// Repeats an action without end; never done.
class RepeatForever : public Action {
  public:
    static Ptr<RepeatForever> create(const ActionPtr& action);
    explicit RepeatForever(ActionPtr action = nullptr) : inner_(std::move(action)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ptr<Action> clone() const override;

  private:
    ActionPtr inner_;
    bool innerStarted_ = false;
};
class Show : public FiniteTimeAction {
  public:
    static Ptr<Show> create();
    Show() : FiniteTimeAction(0) {}
    void update(float) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};
class Hide : public FiniteTimeAction {
  public:
    static Ptr<Hide> create();
    Hide() : FiniteTimeAction(0) {}
    void update(float) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;
};
// Removes its node from its parent, with clean-up.
class RemoveSelf : public FiniteTimeAction {
  public:
    static Ptr<RemoveSelf> create();
    RemoveSelf() : FiniteTimeAction(0) {}
    void update(float) override;
    Ptr<Action> clone() const override;
};
// Calls fn once when reached.
class CallFunc : public FiniteTimeAction {
  public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn = {}) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    void update(float) override;
    Ptr<Action> clone() const override;

  private:
    std::function<void()> fn_;
};
// Runs action on another node (held by reference while running).
class TargetedAction : public FiniteTimeAction {
  public:
    static Ptr<TargetedAction> create(Node* target, const ActionPtr& action);
    TargetedAction(Ptr<Node> target = nullptr, ActionPtr action = nullptr);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override { stepTo(t); }
    void stop() override;
    Ptr<Action> clone() const override;

  private:
    Ptr<Node> forward_;
    ActionPtr inner_;
};
// The cards' 3-D turn about the vertical axis, drawn as a horizontal squash: while it runs the node's
// orbit squash is |cos(angleZ + deltaAngleZ * t)| (exactly 0 edge-on, exactly 1 facing). It changes no
// visibility: a card turn shows and hides its faces with Show / Hide around the turns, so a turn
// from 0 by -90 followed by Hide and then (on the other face) Show and a turn from 90 by -90 leaves
// the first face hidden and the second visible and edge-on in the same frame. The camera radius and
// x angle have no 2-D effect.
class OrbitCamera : public FiniteTimeAction {
  public:
    static Ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera(float d = 0, float angleZ = 0, float deltaAngleZ = 0)
        : FiniteTimeAction(d), angleZ_(angleZ), deltaAngleZ_(deltaAngleZ) {}
    void update(float t) override;
    Ptr<Action> clone() const override;
    // Returns the squash for a turn angle in degrees.
    static float squashFor(double degrees);

  private:
    float angleZ_ = 0, deltaAngleZ_ = 0;
};

}  // namespace stage
