#include "stage/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace stage {
namespace {

// The log is shared by every thread (payment callbacks log off the main thread).
struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    size_t untaken = 0;  // lines at the back that takeLines() has not returned yet
    bool echo = true;
};

// A long session keeps the most recent lines only.
constexpr size_t kMaxLines = 20000;

LogState& state() {
    static LogState s;
    return s;
}

// Read on every trace from any thread, so a trace that is off costs one load and no lock.
std::atomic<bool>& debugOn() {
    static std::atomic<bool> on{false};
    return on;
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

}  // namespace

void Log::write(const std::string& line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    s.lines.push_back(line);
    s.untaken = std::min(s.untaken + 1, kMaxLines);
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
}

std::vector<std::string> Log::takeLines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(s.lines.end() - static_cast<std::ptrdiff_t>(s.untaken), s.lines.end());
    s.untaken = 0;
    return out;
}

std::vector<std::string> Log::lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.untaken = 0;
}

void Log::setEcho(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void Log::setDebug(bool on) {
    debugOn().store(on, std::memory_order_relaxed);
}

bool Log::isDebug() {
    return debugOn().load(std::memory_order_relaxed);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    Log::write(line);
}

void debug(const char* format, ...) {
    if (!Log::isDebug()) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    Log::write(line);
}

}  // namespace stage
