#pragma once
// The engine log: lines go to stderr (when echo is on) and are kept for the driver's dump.
// Warnings and errors always go in; debug traces only while debug tracing is on (off by default:
// the host turns it on).

#include <string>
#include <vector>

namespace stage {

// Writes one printf-style line to the engine log: a warning or an error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one printf-style debug trace; nothing while debug tracing is off.
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
    // Turns debug traces on or off (default off).
    static void setDebug(bool on);
    static bool isDebug();
};

}  // namespace stage
