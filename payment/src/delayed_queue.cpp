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

void DelayedQueue::setHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
    if (!held) released_ = 0;
    wake_.notify_all();
}

bool DelayedQueue::release(int n) {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == workerId_) return false;
    if (n <= 0) return true;
    released_ += n;
    const unsigned long long target = done_ + static_cast<unsigned long long>(n);
    wake_.notify_all();
    idle_.wait(lock, [&] { return done_ >= target || stopping_ || (tasks_.empty() && !running_); });
    // Releases that found no task do not carry over to tasks posted later.
    if (tasks_.empty() && !running_) released_ = 0;
    return true;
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
    released_ = 0;
    workerId_ = {};
    idle_.notify_all();
    return true;
}

void DelayedQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;
        if (held_) {
            wake_.wait(lock, [this] { return stopping_ || !held_ || released_ > 0; });
            if (stopping_) return;
            if (held_) --released_;
        }
        // A stop or a hold wakes this wait early; a later task never changes the front's due time.
        if (!held_ && wake_.wait_until(lock, tasks_.front().due, [this] { return stopping_ || held_; })) {
            if (stopping_) return;
            continue;
        }
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task.run();
        task = {};  // whatever the task holds is released before it counts as done
        lock.lock();
        running_ = false;
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace sfunityoffline::detail
