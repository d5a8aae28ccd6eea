// The action base, timed leaf actions and instant actions.
#include "stage/Action.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "Demangle.h"
#include "TimeUnits.h"
#include "stage/Log.h"

namespace stage {

using detail::kTimeTolerance;

// Rewinds the action's own clock, so one object can run again on this node or another. Subclasses
// call this first and then read their starting values from the node.
void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
    finished_ = false;
}

// A duration of zero or less counts as complete at once, which also avoids dividing by zero. Being
// within kTimeTolerance of the end counts as 1, so rounding in the summed frame times does not
// cost an extra frame.
float FiniteTimeAction::progress() const {
    const double d = detail::seconds(duration_);
    if (d <= 0 || elapsed_ + kTimeTolerance >= d) return 1;
    return static_cast<float>(elapsed_ / d);
}

// elapsed_ may run past the duration on purpose: the composites read the excess and give it to the
// next part. A 0.25 s action stepped by 0.3 s ends with 0.05 s over.
void FiniteTimeAction::step(float dt) {
    if (finished_ || !target_) return;
    elapsed_ += dt;
    const float t = progress();
    // Set before update, so code that update calls already sees isDone() as true and a nested step
    // returns at once.
    if (t >= 1) finished_ = true;
    update(t);
}

void FiniteTimeAction::stepTo(float t) {
    const double goal = static_cast<double>(t) * duration_;
    step(static_cast<float>(goal > elapsed_ ? goal - elapsed_ : 0));
}

bool FiniteTimeAction::isDone() const {
    return finished_;
}

// The fallback for actions that cannot be reversed. A composite that gets this null from a part
// gives up its own reverse too.
Ptr<FiniteTimeAction> FiniteTimeAction::reverse() const {
    log("%s has no reverse", detail::className(typeid(*this)).c_str());
    return nullptr;
}

Ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return ptr_cast<FiniteTimeAction>(clone());
}

// --- moves ----------------------------------------------------------------------------------------

void PointTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = read(*target);
}
void PointTo::update(float t) {
    // The last update writes to_ itself, so neither rounding nor the easing curve can leave the
    // node slightly off its goal.
    write(*target_, t >= 1 ? to_ : start_ + (to_ - start_) * ease(t));
}

Ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    return makeRef<MoveTo>(d, to);
}
Ptr<Action> MoveTo::clone() const {
    return create(duration_, to_);
}

Ptr<DrawOffsetTo> DrawOffsetTo::create(float d, Vec2 to) {
    return makeRef<DrawOffsetTo>(d, to);
}
Ptr<Action> DrawOffsetTo::clone() const {
    return create(duration_, to_);
}

Ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    return makeRef<MoveBy>(d, delta);
}
void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
// Two moves of (10, 0) and (0, 10) on one node each take the other's writes as a shift of their
// own start, so the node ends 10 further along both axes.
void MoveBy::update(float t) {
    // Whatever moved the node since the last update shifts the path, so moves add up.
    start_ = start_ + (target_->getPosition() - previous_);
    const Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // The next update subtracts this from the node's position, which leaves only the movement that
    // others made.
    previous_ = p;
}
Ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}
Ptr<FiniteTimeAction> MoveBy::reverse() const {
    return create(duration_, delta_ * -1);
}

// --- scales ---------------------------------------------------------------------------------------

Ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return makeRef<ScaleTo>(d, s, s);
}
Ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return makeRef<ScaleTo>(d, sx, sy);
}
void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (t >= 1) {
        target_->setScale(static_cast<float>(endX_), static_cast<float>(endY_));
        return;
    }
    target_->setScale(static_cast<float>(startX_ + (endX_ - startX_) * t),
                      static_cast<float>(startY_ + (endY_ - startY_) * t));
}
Ptr<Action> ScaleTo::clone() const {
    return makeRef<ScaleTo>(duration_, endX_, endY_);
}

Ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return makeRef<ScaleBy>(d, s, s);
}
Ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return makeRef<ScaleBy>(d, sx, sy);
}
// The end scale is known only once the node's scale is: a node at 1.5 with a factor of 2 ends at
// 3. ScaleTo::update then does the rest, and a restart multiplies again from the current scale.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
Ptr<Action> ScaleBy::clone() const {
    // Passes the factors, not endX_ and endY_, which belong to a single run.
    return makeRef<ScaleBy>(duration_, byX_, byY_);
}
Ptr<FiniteTimeAction> ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal, so it takes the logged null; a factor of 4 reverses to
    // 0.25.
    if (byX_ == 0 || byY_ == 0) return FiniteTimeAction::reverse();
    return makeRef<ScaleBy>(duration_, 1.0 / byX_, 1.0 / byY_);
}

// --- rotations and fades ----------------------------------------------------------------------------

Ptr<RotateTo> RotateTo::create(float d, float deg) {
    return makeRef<RotateTo>(d, deg);
}
void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
    // Picks the shorter way round by bringing the difference into -180 to 180. From 350 to 10 the
    // raw difference is -340, which becomes 20, so the node turns forward and ends at 370, not at
    // 10.
    diff_ = std::fmod(to_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    target_->setRotation(t >= 1 ? start_ + diff_ : start_ + diff_ * t);
}
Ptr<Action> RotateTo::clone() const {
    return create(duration_, to_);
}

Ptr<RotateBy> RotateBy::create(float d, float deg) {
    return makeRef<RotateBy>(d, deg);
}
void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    // Works from the starting rotation alone, so unlike MoveBy it overwrites turns made by others
    // during the run.
    target_->setRotation(start_ + by_ * t);
}
Ptr<Action> RotateBy::clone() const {
    return create(duration_, by_);
}
Ptr<FiniteTimeAction> RotateBy::reverse() const {
    return create(duration_, -by_);
}

Ptr<FadeTo> FadeTo::create(float d, uint8_t o) {
    return makeRef<FadeTo>(d, o);
}
void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Blends in floats and rounds to the nearest step: halfway from 255 to 0 is 127.5, which
    // becomes 128.
    const float v = static_cast<float>(start_) + (static_cast<float>(to_) - static_cast<float>(start_)) * t;
    target_->setOpacity(t >= 1 ? to_ : static_cast<uint8_t>(std::lround(v)));
}
Ptr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

Ptr<DelayTime> DelayTime::create(float d) {
    return makeRef<DelayTime>(d);
}
Ptr<Action> DelayTime::clone() const {
    return create(duration_);
}
Ptr<FiniteTimeAction> DelayTime::reverse() const {
    // A wait is the same in both directions, and returning one keeps the timing of a reversed
    // Sequence.
    return create(duration_);
}

// --- instant actions --------------------------------------------------------------------------------

Ptr<Show> Show::create() {
    return makeRef<Show>();
}
void Show::update(float) {
    target_->setVisible(true);
}
Ptr<Action> Show::clone() const {
    return create();
}
Ptr<FiniteTimeAction> Show::reverse() const {
    return Hide::create();
}

Ptr<Hide> Hide::create() {
    return makeRef<Hide>();
}
void Hide::update(float) {
    target_->setVisible(false);
}
Ptr<Action> Hide::clone() const {
    return create();
}
Ptr<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}

Ptr<RemoveSelf> RemoveSelf::create() {
    return makeRef<RemoveSelf>();
}
void RemoveSelf::update(float) {
    target_->removeFromParent(true);
}
Ptr<Action> RemoveSelf::clone() const {
    return create();
}

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
void CallFunc::update(float) {
    // An empty function is allowed and does nothing; calling it unchecked would throw.
    if (fn_) fn_();
}
Ptr<Action> CallFunc::clone() const {
    return create(fn_);
}

// --- the card turn ----------------------------------------------------------------------------------

Ptr<OrbitCamera> OrbitCamera::create(float d, float, float, float angleZ, float deltaAngleZ, float, float) {
    // Keeps the duration and the two z angles; the unnamed parameters are accepted but have no
    // effect.
    return makeRef<OrbitCamera>(d, angleZ, deltaAngleZ);
}

// Uses the size of the cosine, so 60 and 120 degrees both give 0.5 and a card turned past its edge
// widens again.
float OrbitCamera::squashFor(double degrees) {
    const double c = std::fabs(std::cos(degrees * std::numbers::pi / 180.0));
    // cos(90°) is 6e-17 in doubles; an edge-on card is exactly flat, a facing one exactly full.
    if (c < 1e-6) return 0;
    if (c > 1 - 1e-6) return 1;
    return static_cast<float>(c);
}

void OrbitCamera::update(float t) {
    const double angle = t >= 1 ? static_cast<double>(angleZ_) + deltaAngleZ_
                                : angleZ_ + static_cast<double>(deltaAngleZ_) * t;
    target_->setOrbitSquash(squashFor(angle));
}

Ptr<Action> OrbitCamera::clone() const {
    return makeRef<OrbitCamera>(duration_, angleZ_, deltaAngleZ_);
}

}  // namespace stage
