// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever, TargetedAction.
#include <algorithm>
#include <optional>

#include "TimeUnits.h"
#include "stage/Action.h"
#include "stage/Log.h"

namespace stage {

namespace {

using detail::kTimeTolerance;

// Returns the time a finished part received beyond its duration.
double leftover(const FiniteTimeAction& part) {
    // A part may finish up to kTimeTolerance early, so the difference is held at 0 or above to
    // keep negative time out of the next part.
    return std::max(0.0, part.getElapsed() - detail::seconds(part.getDuration()));
}

// Lets the composites use their parts without null checks; who names the composite in the log.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions, const char* who) {
    const auto before = actions.size();
    std::erase(actions, nullptr);
    if (actions.size() != before) log("%s: dropped %zu null action(s)", who, before - actions.size());
    return actions;
}

// Each part carries its own target and progress, so a copied composite needs parts of its own.
std::vector<ActionPtr> clones(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> out;
    for (auto& a : actions) out.push_back(a->cloneFinite());
    return out;
}

// Returns the reverses of actions in reverse order; empty when one of them has none.
std::optional<std::vector<ActionPtr>> reverses(const std::vector<ActionPtr>& actions, bool backwards) {
    std::vector<ActionPtr> out;
    for (auto& a : actions) {
        ActionPtr r = a->reverse();
        // One part without a reverse fails the whole list. This differs from an empty list, which
        // is the valid reverse of no actions.
        if (!r) return std::nullopt;
        out.push_back(r);
    }
    // A Sequence must play its parts last to first, while a Spawn runs them together and passes
    // false.
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// Steps body through the cycles dt covers, at most maxCycles, carrying leftover time from one cycle
// into the next; a cycle that ended exactly on this update begins on the next one. Stops when the
// owner is stopped from inside the body (owner's target cleared). Returns the cycles completed.
unsigned stepCycles(const ActionPtr& body, bool& started, Node* const& owner, double dt, unsigned maxCycles) {
    unsigned done = 0;
    double left = dt;
    // With a 1 s body and dt = 2.5, two cycles finish, leaving 1.5 and then 0.5; a third starts,
    // takes the 0.5 and stays under way, so the result is 2.
    while (done < maxCycles) {
        // The first pass skips this test, so a dt of 0 still steps the body once. Zero-length
        // bodies skip it too, as they use up no time, and maxCycles bounds them instead.
        if (done > 0 && left <= kTimeTolerance && body->getDuration() > 0) break;
        ActionPtr keep = body;
        if (!started) {
            body->startWithTarget(owner);
            started = true;
        }
        body->step(static_cast<float>(left));
        // owner refers to the caller's own target_, so a stop made during the step shows up here
        // as null.
        if (!owner || !body->isDone()) break;
        left = leftover(*body);
        ++done;
        started = false;
    }
    return done;
}

}  // namespace

// --- Sequence -------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<ActionPtr> actions)
    : FiniteTimeAction(0), actions_(withoutNulls(std::move(actions), "Sequence")) {
    // The total serves callers that ask for the duration; step goes by the parts themselves to
    // decide when the sequence ends.
    for (auto& a : actions_) duration_ += a->getDuration();
}

Ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    return makeRef<Sequence>(std::move(actions));
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    index_ = 0;
    // Parts are started one by one in step, so each reads the node as the part before it left it.
    partStarted_ = false;
}

// With parts of 0.5 s and 1 s, a dt of 0.7 finishes the first and starts the second with the
// remaining 0.2 in the same call. A part that ends exactly on time still starts the next one with
// a step of 0. An empty sequence finishes on its first step.
void Sequence::step(float dt) {
    if (finished_ || !target_) return;
    elapsed_ += dt;
    double left = dt;
    while (index_ < actions_.size()) {
        ActionPtr part = actions_[index_];
        if (!partStarted_) {
            part->startWithTarget(target_);
            partStarted_ = true;
        }
        part->step(static_cast<float>(left));
        if (!target_) return;  // stopped from inside the part
        if (!part->isDone()) return;
        left = leftover(*part);
        ++index_;
        partStarted_ = false;
    }
    finished_ = true;
}

void Sequence::stop() {
    // Only the current part can be under way: earlier ones have finished and later ones have not
    // started.
    if (partStarted_ && index_ < actions_.size()) actions_[index_]->stop();
    partStarted_ = false;
    Action::stop();
}

Ptr<Action> Sequence::clone() const {
    return create(clones(actions_));
}

Ptr<FiniteTimeAction> Sequence::reverse() const {
    auto r = reverses(actions_, true);
    if (!r) return FiniteTimeAction::reverse();
    return create(std::move(*r));
}

// --- Spawn ----------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<ActionPtr> actions)
    : FiniteTimeAction(0), actions_(withoutNulls(std::move(actions), "Spawn")) {
    for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

Ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
    return makeRef<Spawn>(std::move(actions));
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Parts that read the node when started all see it as it was before the spawn's first step.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::step(float dt) {
    if (finished_ || !target_) return;
    elapsed_ += dt;
    // Starts as true, so a spawn without parts finishes on its first step; otherwise the slowest
    // part decides.
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        ActionPtr part = actions_[i];
        if (!part->isDone()) part->step(dt);
        // A part stopped the whole spawn, so the remaining parts must not be stepped.
        if (!target_) return;
        all = all && part->isDone();
    }
    finished_ = all;
}

void Spawn::stop() {
    // The target check passes over parts that were never started or are already stopped.
    for (auto& a : actions_)
        if (a->getTarget()) a->stop();
    Action::stop();
}

Ptr<Action> Spawn::clone() const {
    return create(clones(actions_));
}

Ptr<FiniteTimeAction> Spawn::reverse() const {
    auto r = reverses(actions_, false);
    if (!r) return FiniteTimeAction::reverse();
    return create(std::move(*r));
}

// --- Repeat ---------------------------------------------------------------------------------------

Repeat::Repeat(ActionPtr action, unsigned times)
    : FiniteTimeAction(0), inner_(std::move(action)), times_(times) {
    if (!inner_) {
        log("Repeat: null action");
        // With zero cycles owed, step never touches the null action and finishes at once.
        times_ = 0;
    } else {
        duration_ = inner_->getDuration() * static_cast<float>(times_);
    }
}

Ptr<Repeat> Repeat::create(const ActionPtr& action, unsigned times) {
    return makeRef<Repeat>(action, times);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::step(float dt) {
    if (finished_ || !target_) return;
    elapsed_ += dt;
    // The cap is the number of cycles still owed, and stepCycles never returns more, so the
    // unsigned subtraction cannot wrap. Three cycles of 0.5 s given 2 s all finish here, and the
    // spare 0.5 stays in elapsed_ for an enclosing Sequence.
    done_ += stepCycles(inner_, innerStarted_, target_, dt, times_ - done_);
    if (!target_) return;
    finished_ = done_ >= times_;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

Ptr<Action> Repeat::clone() const {
    return create(inner_ ? inner_->cloneFinite() : nullptr, times_);
}

Ptr<FiniteTimeAction> Repeat::reverse() const {
    ActionPtr r = inner_ ? inner_->reverse() : nullptr;
    if (!r) return FiniteTimeAction::reverse();
    return create(r, times_);
}

// --- RepeatForever --------------------------------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(const ActionPtr& action) {
    // Unlike Repeat, which turns a null action into one that ends at once, this returns null, so
    // callers must check the result.
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    return makeRef<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = false;
}

// The cycle cap bounds the work of one update when the body is very short or dt is huge; time left
// beyond the cap is dropped.
void RepeatForever::step(float dt) {
    if (!target_ || !inner_) return;
    // A zero-length body runs once per update rather than spinning.
    stepCycles(inner_, innerStarted_, target_, dt, inner_->getDuration() <= 0 ? 1 : 100000);
}

void RepeatForever::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

Ptr<Action> RepeatForever::clone() const {
    return makeRef<RepeatForever>(inner_ ? inner_->cloneFinite() : nullptr);
}

// --- TargetedAction -------------------------------------------------------------------------------

TargetedAction::TargetedAction(Ptr<Node> target, ActionPtr action)
    : FiniteTimeAction(action ? action->getDuration() : 0),
      forward_(std::move(target)),
      inner_(std::move(action)) {}

Ptr<TargetedAction> TargetedAction::create(Node* target, const ActionPtr& action) {
    if (!target || !action) {
        log("TargetedAction: %s", !target ? "null target" : "null action");
        return nullptr;
    }
    return makeRef<TargetedAction>(Ptr<Node>(target), action);
}

void TargetedAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // The inner action works on forward_, while target_ stays the node this action was started on
    // and tells step whether it is still running.
    if (inner_ && forward_) inner_->startWithTarget(forward_.get());
}

void TargetedAction::step(float dt) {
    if (finished_ || !target_) return;
    if (!inner_ || !forward_) {
        finished_ = true;
        return;
    }
    elapsed_ += dt;
    // Both are held for the length of the step, because code run by it may let go of the node or
    // the action.
    Ptr<Node> keep = forward_;
    ActionPtr inner = inner_;
    inner->step(dt);
    if (!target_) return;
    finished_ = inner->isDone();
}

void TargetedAction::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

Ptr<Action> TargetedAction::clone() const {
    // Only the inner action is copied; the clone acts on the same node.
    return makeRef<TargetedAction>(forward_, inner_->cloneFinite());
}

}  // namespace stage
