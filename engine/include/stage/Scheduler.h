#pragma once
// Timed steps per target and the running actions, on scaled time; no drift.

#include <functional>
#include <memory>
#include <string>

#include "stage/Ref.h"

namespace stage {

class Action;
class Node;

class Scheduler {
  public:
    using StepFn = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    // Runs fn every interval seconds (0: every frame) of scaled time, repeat + 1 times in all
    // (repeat < 0: forever), first after delay + interval. Replaces a schedule with the same key
    // and target. A null target is refused with a log line. A node drops its schedules when it dies,
    // and a step keeps its node alive until it returns.
    //
    // Timing: scaled time is accumulated in double seconds and a step fires when its time is reached
    // to within 1e-6 s; the overshoot is carried to the next period, so there is no drift (a 0.05 s
    // step on 1/60 s frames fires on frames 3, 6, 9, ... exactly 20 times per second). When one
    // frame covers several periods the step fires once per period, each call getting the interval
    // as dt (every-frame steps get the frame's scaled dt). A schedule made during an update gets its
    // first time in the next update. Steps run in the order they were first scheduled; replacing a
    // schedule keeps its place and its elapsed time. paused = true pauses the whole target (its
    // steps and actions pause and resume together).
    void schedule(StepFn fn, const Node* target, float interval, int repeat, float delay, bool paused,
                  const std::string& key);
    // Runs fn once after delay seconds of scaled time.
    void scheduleOnce(StepFn fn, const Node* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    // Drops every step, action and the pause state of target (a dying node calls it).
    void forgetTarget(const Node* target);
    // Drops every step and action of every target.
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Time scale for steps and actions; 0 freezes them all.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Actions, run on their target node in scaled time.
    void addAction(const Ptr<Action>& action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Advances every step and action by dt * timeScale.
    void update(double dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1;
};

}  // namespace stage
