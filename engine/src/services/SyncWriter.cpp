#include "SyncWriter.h"

#include <algorithm>

#include "AtomicFile.h"
#include "stage/Log.h"

namespace stage::detail {

SyncWriter::SyncWriter() : thread_([this] { run(); }) {}

SyncWriter::~SyncWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void SyncWriter::sync(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        // A later write of the same file is covered by the sync still waiting for it.
        if (std::find(queue_.begin(), queue_.end(), path) != queue_.end()) return;
        queue_.push_back(path);
    }
    work_.notify_one();
}

void SyncWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SyncWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and nothing left to sync
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        if (!syncFileAndDirectory(path, &error)) log("settings: %s", error.c_str());
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace stage::detail
