#pragma once
// The one point every change the engine makes to the file system passes, so that a test can kill
// the process right before any of them: TILEPOP_KILL_AT_WRITE=N sends SIGKILL before the Nth (a
// create, a write of a file's contents, a rename, a removal, a new folder or link). A walk over
// N = 1, 2, 3, ... until a run ends on its own reaches every such moment without a list of them.

#include <atomic>
#include <string>

namespace stage::detail {

class WriteGate {
  public:
    // Kills before change killAt (counted from 1); 0 never kills.
    explicit WriteGate(long killAt) : killAt_(killAt > 0 ? killAt : 0) {}
    // Reads TILEPOP_KILL_AT_WRITE; unset, empty, 0 or not a number: never kills.
    static long killAtFromEnvironment();

    // Called immediately before each change; what and path name it in the line left on stderr.
    // Safe from any thread (the background writer removes files too).
    void pass(const char* what, const std::string& path) {
        if (killAt_ != 0) count(what, path);
    }
    // Changes passed so far (counted only while a kill is armed).
    long passed() const { return passed_.load(std::memory_order_relaxed); }
    // Goes on from the count of an earlier gate of the same process.
    void continueFrom(long passed) { passed_.store(passed, std::memory_order_relaxed); }

  private:
    void count(const char* what, const std::string& path);
    const long killAt_;
    std::atomic<long> passed_{0};
};

// For code that may run without a gate (a store opened by a tool or a test).
inline void pass(WriteGate* gate, const char* what, const std::string& path) {
    if (gate) gate->pass(what, path);
}

}  // namespace stage::detail
