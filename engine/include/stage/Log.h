#pragma once
// The engine log: lines go to stderr (when echo is on) and are kept for the driver's dump.

#include <string>
#include <vector>

namespace stage {

// Writes one printf-style line to the engine log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
  public:
    // Writes one line.
    static void write(const std::string& line);
    // Returns the lines written since the last take and forgets them.
    static std::vector<std::string> takeLines();
    // Returns every line kept since the last clear (tests).
    static std::vector<std::string> lines();
    // Forgets all kept lines.
    static void clear();
    // Turns echoing to stderr on or off (default on).
    static void setEcho(bool on);
};

}  // namespace stage
