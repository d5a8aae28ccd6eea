/*
 * Parses the number of the change to die at, counts changes with an atomic, and ends the process
 * when the two meet.
 */
#include "WriteGate.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace stage::detail {

long WriteGate::killAtFromEnvironment() {
    const char* text = std::getenv("TILEPOP_KILL_AT_WRITE");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // The whole text must be a positive number: "12x" gives 0.
    return *end == '\0' && n > 0 ? n : 0;
}

void WriteGate::count(const char* what, const std::string& path) {
    // fetch_add returns the count before this change, hence the + 1.
    if (passed_.fetch_add(1, std::memory_order_relaxed) + 1 != killAt_) return;
    // Straight to the descriptor: a kill leaves no buffered line behind.
    std::string line =
        "write hook: killed before change " + std::to_string(killAt_) + " (" + what + " " + path + ")\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached
}

}  // namespace stage::detail
