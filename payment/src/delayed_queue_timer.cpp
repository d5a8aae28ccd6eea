// The queue for a host with one thread (a web page): the tasks run from the page's timers, on the
// thread that posted them, in order and no earlier than due. Nothing blocks: waitIdle runs what is
// left at once, since waiting on the only thread would never end.
#include <emscripten/eventloop.h>

#include <algorithm>

#include "delayed_queue.h"

namespace sfunityoffline::detail {

DelayedQueue::~DelayedQueue() {
    stop();
}

void DelayedQueue::post(Task task) {
    if (stopping_) {
        if (task.drop) task.drop();
        return;
    }
    tasks_.push_back(std::move(task));
    arm();
}

void DelayedQueue::arm() {
    if (timer_ != 0 || tasks_.empty() || running_) return;
    const auto wait = std::chrono::duration<double, std::milli>(tasks_.front().due - Clock::now()).count();
    timer_ = emscripten_set_timeout(fire, std::max(0.0, wait), this);
}

void DelayedQueue::fire(void* queue) {
    auto& self = *static_cast<DelayedQueue*>(queue);
    self.timer_ = 0;
    while (!self.tasks_.empty() && self.tasks_.front().due <= Clock::now()) self.runFront();
    self.arm();
}

void DelayedQueue::runFront() {
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    running_ = true;
    task.run();
    task = {};
    running_ = false;
}

bool DelayedQueue::waitIdle() {
    if (running_) return false;
    while (!tasks_.empty()) runFront();
    return true;
}

int DelayedQueue::pending() {
    return static_cast<int>(tasks_.size()) + (running_ ? 1 : 0);
}

bool DelayedQueue::onWorkerThread() {
    return running_;
}

bool DelayedQueue::stop() {
    if (running_) return false;
    if (timer_ != 0) {
        emscripten_clear_timeout(timer_);
        timer_ = 0;
    }
    std::deque<Task> dropped;
    stopping_ = true;
    dropped.swap(tasks_);
    for (Task& task : dropped) {
        if (task.drop) task.drop();
    }
    stopping_ = false;
    return true;
}

}  // namespace sfunityoffline::detail
