#include "delayed_queue.h"

namespace sfunityoffline::detail {

DelayedQueue::~DelayedQueue() {
    if (onWorkerThread()) {
        // The process is ending from inside a task; that task never returns to the loop.
        worker_.detach();
        return;
    }
    stop();
}

void DelayedQueue::post(Task task) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
        lock.unlock();
        if (task.drop) task.drop();
        return;
    }
    tasks_.push_back(std::move(task));
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { run(); });
        workerId_ = worker_.get_id();
    }
    wake_.notify_one();
}

bool DelayedQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == workerId_) return false;
    idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
    return true;
}

int DelayedQueue::pending() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tasks_.size()) + (running_ ? 1 : 0);
}

bool DelayedQueue::onWorkerThread() {
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == workerId_;
}

bool DelayedQueue::stop() {
    if (onWorkerThread()) return false;
    std::lock_guard stopLock(stopMutex_);
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
        wake_.notify_all();
    }
    for (Task& task : dropped) {
        if (task.drop) task.drop();
    }
    // stopping_ keeps post() away from worker_ while it is joined.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    workerId_ = {};
    idle_.notify_all();
    return true;
}

void DelayedQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;
        // A stop wakes this wait early; a later task never changes the front's due time.
        if (wake_.wait_until(lock, tasks_.front().due, [this] { return stopping_; })) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task.run();
        task = {};  // whatever the task holds is released before it counts as done
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace sfunityoffline::detail
