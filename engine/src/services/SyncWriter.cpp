#include "SyncWriter.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "AtomicFile.h"
#include "WriteGate.h"
#include "stage/Log.h"

namespace stage::detail {

namespace {

// A page built without threads has no writer to start: its files live in memory until the page
// stores them, so syncing in the call costs the frame nothing.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

void syncNow(const std::string& path, const std::string& dir, const std::vector<std::string>& retired,
             WriteGate* gate) {
    // Freeing the old files' blocks costs the disk's time, so it is done here, not on the frame.
    for (const auto& file : retired) {
        pass(gate, "remove", file);
        ::unlink(file.c_str());
    }
    std::string error;
    if (!syncFileAndDirectory(path, dir, &error)) log("settings: %s", error.c_str());
}

}  // namespace

SyncWriter::SyncWriter(WriteGate* gate) : gate_(gate) {
    if (!kThreads) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        // A platform whose thread will not start syncs in the call instead.
        log("settings: no background writer (%s); syncing in place", e.what());
    }
}

bool SyncWriter::threaded() const {
    return thread_.joinable() && ::getpid() == owner_;
}

SyncWriter::~SyncWriter() {
    if (!thread_.joinable()) return;
    if (!threaded()) {
        thread_.detach();  // a forked child's copy of the handle names no thread of its own
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void SyncWriter::sync(const std::string& path, std::vector<std::string> retired) {
    if (!threaded()) {
        syncNow(path, parentDirectory(path), retired, gate_);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A later write of the same file is covered by the sync still waiting for it.
        auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                    [&](const Job& job) { return !job.fold && job.path == path; });
        if (waiting != queue_.end()) {
            for (auto& file : retired) waiting->retired.push_back(std::move(file));
            return;
        }
        queue_.push_back({path, parentDirectory(path), std::move(retired), {}});
    }
    work_.notify_one();
}

bool SyncWriter::fold(std::function<void()> task) {
    if (!threaded()) return false;
    {
        std::lock_guard lock(mutex_);
        // Each save is folded on its own, so that the backup stays the save before the last; only a
        // writer far behind folds the latest saves together.
        constexpr long kMostWaiting = 32;
        const long waiting =
            std::count_if(queue_.begin(), queue_.end(), [](const Job& job) { return bool(job.fold); });
        auto last =
            std::find_if(queue_.rbegin(), queue_.rend(), [](const Job& job) { return bool(job.fold); });
        if (waiting >= kMostWaiting)
            last->fold = std::move(task);
        else
            queue_.push_back({{}, {}, {}, std::move(task)});
    }
    work_.notify_one();
    return true;
}

void SyncWriter::wait() {
    if (!threaded()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SyncWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and nothing left to sync
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        if (job.fold)
            job.fold();
        else
            syncNow(job.path, job.dir, job.retired, gate_);
        job = {};  // what the fold held goes here, outside the lock
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace stage::detail
