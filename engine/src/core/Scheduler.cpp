// Steps per target and the running actions, on scaled time.
#include "stage/Scheduler.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "TimeUnits.h"
#include "stage/Action.h"
#include "stage/Log.h"
#include "stage/Node.h"

namespace stage {

namespace {

using detail::kTimeTolerance;

}  // namespace

// One scheduled step, identified by its target and key together. Timers are held by shared_ptr so
// that update can finish with one whose place in the list was given away meanwhile.
struct Timer {
    // A plain pointer that does not keep the node alive; forgetTarget drops what is held for a
    // node.
    const Node* target;
    std::string key;
    Scheduler::StepFn fn;
    double interval;  // 0: every update
    double delay;     // before the first period
    int remaining;    // calls left; < 0 forever
    double elapsed = 0;
    bool firstDone = false;
    bool removed = false;
    // Needed because a replacement takes over an existing slot, which the running update may still
    // reach; the flag makes it wait for the next update.
    bool fresh = false;  // made during the current update
};

struct ActionSlot {
    Ptr<Action> action;
    Node* target;
    bool removed = false;
    bool fresh = false;
};

struct Scheduler::Impl {
    std::vector<std::shared_ptr<Timer>> timers;  // in order of first scheduling
    std::vector<ActionSlot> actions;             // in order of starting
    std::unordered_set<const Node*> paused;
    // While this is true, entries are only marked removed and the lists do not shrink.
    bool updating = false;
    bool dirty = false;

    bool isPaused(const Node* t) const { return !paused.empty() && paused.count(t) != 0; }

    std::shared_ptr<Timer> find(const std::string& key, const Node* target) const {
        for (auto& t : timers)
            if (!t->removed && t->target == target && t->key == key) return t;
        return nullptr;
    }

    // Drops removed entries; what they held dies after the lists are consistent again, because its
    // destruction may come back here (a dying node unschedules itself).
    void compact() {
        // update walks the lists by index, so nothing may be erased under it; it calls compact
        // itself once the walk is over.
        if (updating || !dirty) return;
        dirty = false;
        std::vector<std::shared_ptr<Timer>> deadTimers;
        std::vector<Ptr<Action>> deadActions;
        // A stable partition keeps the survivors in order, and with it the order in which steps
        // are called.
        auto tEnd = std::stable_partition(timers.begin(), timers.end(), [](auto& t) { return !t->removed; });
        std::move(tEnd, timers.end(), std::back_inserter(deadTimers));
        timers.erase(tEnd, timers.end());
        auto aEnd = std::stable_partition(actions.begin(), actions.end(), [](auto& s) { return !s.removed; });
        for (auto it = aEnd; it != actions.end(); ++it) deadActions.push_back(std::move(it->action));
        actions.erase(aEnd, actions.end());
    }

    void markRemoved(Timer& t) {
        t.removed = true;
        dirty = true;
    }

    // Marks the action slots matching pred removed and stops their actions.
    template <class Pred>
    void removeActionsWhere(Pred pred) {
        // Matches are marked and collected before any stop() runs, so a stop() that adds or
        // removes actions cannot upset the loop.
        std::vector<Ptr<Action>> stopped;
        for (auto& s : actions) {
            if (!s.removed && pred(s)) {
                s.removed = true;
                stopped.push_back(s.action);
            }
        }
        if (stopped.empty()) return;
        dirty = true;
        for (auto& a : stopped) a->stop();
        compact();
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    // Done here, while impl_ is still whole, so that code set off by stopping actions can still
    // call the scheduler.
    unscheduleAll();
}

void Scheduler::schedule(StepFn fn, const Node* target, float interval, int repeat, float delay, bool paused,
                         const std::string& key) {
    if (!target) {
        log("Scheduler::schedule: refused \"%s\" on a dead (null) target", key.c_str());
        return;
    }
    if (!fn) {
        log("Scheduler::schedule: refused \"%s\" without a function", key.c_str());
        return;
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    // Anything up to one microsecond counts as 0, a call on every update.
    t->interval = detail::seconds(interval) > kTimeTolerance ? detail::seconds(interval) : 0;
    t->delay = std::max(0.0, detail::seconds(delay));
    // repeat counts the calls after the first: 0 gives one call, 2 gives three, and a negative
    // value never runs out.
    t->remaining = repeat < 0 ? -1 : repeat + 1;
    t->fresh = impl_->updating;
    // A pause belongs to the target, so this halts its other steps and actions too. Passing false
    // does not lift an existing pause.
    if (paused) impl_->paused.insert(target);
    for (auto& slot : impl_->timers) {
        if (slot->removed || slot->target != target || slot->key != key) continue;
        // A repeating step rescheduled with the same interval carries on where it was.
        if (slot->remaining < 0 && t->remaining < 0 && slot->interval == t->interval && slot->firstDone) {
            t->elapsed = slot->elapsed;
            t->firstDone = true;
        }
        impl_->markRemoved(*slot);
        slot = t;  // the running call, if any, keeps the old timer alive through its own copy
        return;
    }
    impl_->timers.push_back(std::move(t));
}

void Scheduler::scheduleOnce(StepFn fn, const Node* target, float delay, const std::string& key) {
    schedule(std::move(fn), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (auto t = impl_->find(key, target)) {
        impl_->markRemoved(*t);
        impl_->compact();
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    bool any = false;
    for (auto& t : impl_->timers) {
        if (!t->removed && t->target == target) {
            impl_->markRemoved(*t);
            any = true;
        }
    }
    if (any) impl_->compact();
}

// The pause mark has to go as well, or a new node created at the same address would start out
// paused.
void Scheduler::forgetTarget(const Node* target) {
    unscheduleAllForTarget(target);
    impl_->removeActionsWhere([target](const ActionSlot& s) { return s.target == target; });
    impl_->paused.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : impl_->timers) impl_->markRemoved(*t);
    impl_->removeActionsWhere([](const ActionSlot&) { return true; });
    // removeActionsWhere compacts only when it stopped an action, so the timers need this call of
    // their own.
    impl_->compact();
    impl_->paused.clear();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return impl_->find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const Node* target) {
    if (target) impl_->paused.insert(target);
}

void Scheduler::resumeTarget(const Node* target) {
    impl_->paused.erase(target);
}

// --- actions --------------------------------------------------------------------------------------

void Scheduler::addAction(const Ptr<Action>& action, Node* target, bool paused) {
    if (!action || !target) {
        log("Scheduler::addAction: refused a null %s", action ? "target" : "action");
        return;
    }
    Ptr<Action> run = action;
    for (auto& s : impl_->actions) {
        // Only running entries count; an action whose slot is already marked removed is started
        // again as itself.
        if (!s.removed && s.action == action) {
            // The same action object cannot run twice at once; the second run gets its own copy.
            run = action->clone();
            break;
        }
    }
    if (paused) impl_->paused.insert(target);
    run->startWithTarget(target);
    impl_->actions.push_back({run, target, false, impl_->updating});
}

void Scheduler::removeAction(Action* action) {
    if (!action) return;
    // The match is by address, so a run for which addAction made a clone is not found through the
    // original action.
    impl_->removeActionsWhere([action](const ActionSlot& s) { return s.action.get() == action; });
}

void Scheduler::removeActionByTag(int tag, Node* target) {
    for (auto& s : impl_->actions) {
        // Only the first match in starting order goes; further actions with the same tag keep
        // running.
        if (!s.removed && s.target == target && s.action->getTag() == tag) {
            Action* a = s.action.get();
            impl_->removeActionsWhere([a](const ActionSlot& x) { return x.action.get() == a; });
            return;
        }
    }
}

void Scheduler::removeAllActionsFromTarget(Node* target) {
    impl_->removeActionsWhere([target](const ActionSlot& s) { return s.target == target; });
}

Action* Scheduler::getActionByTag(int tag, const Node* target) const {
    // The caller gets a plain pointer, which must not be used after the action's last reference is
    // gone.
    for (auto& s : impl_->actions)
        if (!s.removed && s.target == target && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

size_t Scheduler::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(
        std::count_if(impl_->actions.begin(), impl_->actions.end(),
                      [target](const ActionSlot& s) { return !s.removed && s.target == target; }));
}

// --- the frame ------------------------------------------------------------------------------------

void Scheduler::update(double dt) {
    // Advances timers first, then actions. An action started by one of the steps is fresh and
    // therefore waits for the next update.
    Impl& m = *impl_;
    if (m.updating) {
        log("Scheduler::update called from inside an update; ignored");
        return;
    }
    const double scaled = dt * static_cast<double>(timeScale_);
    // A zero or negative time advances nothing, but the clean-up below still runs.
    if (scaled > 0) {
        m.updating = true;
        // The count is taken up front, so timers appended by a step are not visited in this round.
        const size_t timerCount = m.timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            // A copy, not a reference: a step may schedule others, which can reallocate the vector
            // or replace this very slot.
            std::shared_ptr<Timer> t = m.timers[i];
            if (t->removed || t->fresh || m.isPaused(t->target)) continue;
            t->elapsed += scaled;
            // A long frame can owe several calls. Removal and pause are checked again before each,
            // since the step itself may cause either.
            while (!t->removed && !m.isPaused(t->target)) {
                // The first call waits for the delay plus one interval: with delay 1 and interval
                // 0.5 it comes at 1.5, the next at 2.0.
                const double period = t->firstDone ? t->interval : t->delay + t->interval;
                if (t->elapsed + kTimeTolerance < period) break;
                // A periodic step is told its period, not the frame time. With interval 0.1, no
                // delay and an update of 0.25, it runs twice with 0.1 each, and 0.05 stays in
                // elapsed for later. With interval 0 it gets all the time gathered.
                const double stepDt = t->interval > 0 ? period : t->elapsed;
                t->elapsed = t->interval > 0 ? t->elapsed - period : 0;
                t->firstDone = true;
                // Marked before the last call, so the step already counts as unscheduled while it
                // runs and may schedule the same key anew.
                if (t->remaining > 0 && --t->remaining == 0) m.markRemoved(*t);
                const Ptr<const Node> keep(t->target);  // the step may remove its own node
                t->fn(static_cast<float>(stepDt));
                // With interval 0 both elapsed and the period are now 0, so without this break an
                // endless step would be called forever.
                if (t->interval <= 0) break;
            }
        }
        const size_t actionCount = m.actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            if (m.actions[i].removed || m.actions[i].fresh || m.isPaused(m.actions[i].target)) continue;
            // The slot is looked up by index each time because step() may add actions and
            // reallocate the vector; the copy keeps the action alive meanwhile.
            Ptr<Action> a = m.actions[i].action;
            const Ptr<const Node> keep(m.actions[i].target);
            a->step(static_cast<float>(scaled));
            // If step() led to the action's removal, removeActionsWhere has already stopped it,
            // and it must not be stopped twice.
            if (!m.actions[i].removed && a->isDone()) {
                m.actions[i].removed = true;
                m.dirty = true;
                a->stop();
            }
        }
        // Has to be cleared before compact(), which otherwise returns without doing anything.
        m.updating = false;
    }
    // Entries made during this update take part from the next one on.
    for (auto& t : m.timers) t->fresh = false;
    for (auto& s : m.actions) s.fresh = false;
    m.compact();
}

}  // namespace stage
