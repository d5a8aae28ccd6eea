#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "sfunityoffline/control.h"

namespace sfunityoffline::detail {

// The library's log: lines go to the host's sink, or to stderr when it has none.
class Log {
  public:
    // Sets the sink; an empty one means stderr.
    void setSink(LogSink sink);
    // Writes one line, prefixed with the library's name.
    void write(const std::string& line);
    // Writes one line of the request trail (a request asked, an answer given), unless traces are off.
    void trace(const std::string& line);
    void setTraces(bool on);

  private:
    std::mutex mutex_;  // held while a line is written, so lines never interleave
    LogSink sink_;
    std::atomic<bool> traces_{true};
};

// Returns text from outside fit for a log line: printable ASCII only, cut to a short length.
std::string printable(std::string_view text);

}  // namespace sfunityoffline::detail
