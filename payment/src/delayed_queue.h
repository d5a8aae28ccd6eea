#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sfunityoffline::detail {

// One long-lived worker thread that runs tasks in the order they were posted, each no earlier than its
// due time (a task never overtakes an earlier one). The thread starts with the first task. A web page
// has one thread: there the tasks run from the page's timers instead (delayed_queue_timer.cpp).
class DelayedQueue {
  public:
    using Clock = std::chrono::steady_clock;

    struct Task {
        Clock::time_point due;
        std::function<void()> run;   // on the worker thread
        std::function<void()> drop;  // instead of run, when the queue stops before the task is due
    };

    DelayedQueue() = default;
    DelayedQueue(const DelayedQueue&) = delete;
    DelayedQueue& operator=(const DelayedQueue&) = delete;
    // Stops the worker as stop() does.
    ~DelayedQueue();

    // Queues a task; while the queue is stopping, drops it at once.
    void post(Task task);
    // Waits until every task posted so far has run; false (at once) when called on the worker thread.
    bool waitIdle();
    // Returns how many tasks are queued or running.
    int pending();
    // Drops the tasks not yet started, lets a running one finish and joins the worker; false (and
    // nothing done) when called on the worker thread. Later posts start a fresh worker.
    bool stop();
    // Tells whether the caller is the worker thread.
    bool onWorkerThread();
    // While held, a task waits for release() however long ago it fell due; letting go runs the held
    // tasks by their due times again.
    void setHeld(bool held);
    // Lets the next n held tasks run and waits until they have run (or the queue ran dry or
    // stopped); false (at once) when called on the worker thread.
    bool release(int n);

  private:
#if defined(__EMSCRIPTEN__)
    static void fire(void* queue);
    void arm();
    void runFront();

    std::deque<Task> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    long timer_ = 0;  // the armed page timer, 0 when none
#else
    void run();

    std::mutex stopMutex_;  // one stop at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    bool held_ = false;
    int released_ = 0;             // held tasks allowed to run
    unsigned long long done_ = 0;  // tasks run so far
    std::thread worker_;
    std::thread::id workerId_;
#endif
};

}  // namespace sfunityoffline::detail
