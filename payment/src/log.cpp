#include "log.h"

#include <cstdio>

namespace sfunityoffline::detail {

void Log::setSink(LogSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Log::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    const std::string text = "sfunityoffline: " + line;
    if (sink_) {
        sink_(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void Log::trace(const std::string& line) {
    if (traces_.load(std::memory_order_relaxed)) write(line);
}

void Log::setTraces(bool on) {
    traces_.store(on, std::memory_order_relaxed);
}

std::string printable(std::string_view text) {
    constexpr std::size_t kMaxLength = 24;
    std::string out;
    for (char c : text.substr(0, kMaxLength)) {
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    if (text.size() > kMaxLength) out += "...";
    return out;
}

}  // namespace sfunityoffline::detail
