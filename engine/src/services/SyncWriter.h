#pragma once
// A background thread that syncs files to disk and folds the settings journal into the store's file,
// in the order they were handed to it, so that neither stalls the frame that saved.

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stage::detail {

class WriteGate;

class SyncWriter {
  public:
    // The removals it makes pass gate (null: none).
    explicit SyncWriter(WriteGate* gate = nullptr);
    // Finishes the syncs still waiting, then stops the thread.
    ~SyncWriter();
    SyncWriter(const SyncWriter&) = delete;
    SyncWriter& operator=(const SyncWriter&) = delete;

    // Queues the removal of the retired files, then a sync of path and of its directory; a path
    // already waiting is synced once (and removes every file handed in for it).
    void sync(const std::string& path, std::vector<std::string> retired = {});
    // Queues task (a fold of the settings journal). When many folds wait, it replaces the last of
    // them, which it covers (it writes everything that one would have). False without the thread.
    bool fold(std::function<void()> task);
    // Returns once every sync queued so far has run.
    void wait();

    // False without the thread, and in a child forked from the process that started it: the child
    // has no writer and may even hold a copy of the lock taken at the fork, so it syncs in place.
    bool threaded() const;

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable work_, idle_;
    struct Job {
        std::string path, dir;  // dir: path's, worked out here so the writer allocates nothing
        std::vector<std::string> retired;
        std::function<void()> fold;  // set: this job is a fold, not a sync
    };
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    pid_t owner_ = ::getpid();
    WriteGate* gate_;
    std::thread thread_;  // last: starts after the members it uses; none where threads are not to be had
};

}  // namespace stage::detail
