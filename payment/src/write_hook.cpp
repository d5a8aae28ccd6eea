/*
 * Numbers the calls to beforeFileChange and ends the process at the one the environment picks.
 * killAt supplies that number, and the counter moves only while the hook is on.
 */
#include "write_hook.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sfunityoffline::detail {

namespace {

// The change to stop before, read once; 0 when the hook is off.
long killAt() {
    static const long n = [] {
        const char* text = std::getenv("SFUNITY_KILL_AT_WRITE");
        long value = 0;
        if (text == nullptr) return 0L;
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
        // The end check refuses trailing text such as "3x", which from_chars alone would read as
        // 3.
        if (error != std::errc{} || *end != '\0' || value < 0) {
            std::fprintf(stderr, "sfunityoffline: SFUNITY_KILL_AT_WRITE=\"%s\" is no count; ignoring it\n",
                         text);
            return 0L;
        }
        return value;
    }();
    return n;
}

std::atomic<long> changes{0};

}  // namespace

void beforeFileChange(const char* what, const std::filesystem::path& path) {
    const long stopAt = killAt();
    if (stopAt == 0) return;
    // fetch_add returns the old count, so adding 1 gives this call's own number, and just one
    // thread can match stopAt.
    if (changes.fetch_add(1) + 1 != stopAt) return;
    std::fprintf(stderr, "sfunityoffline write hook: killing before change %ld (%s %s)\n", stopAt, what,
                 path.c_str());
    std::fflush(stderr);
    ::kill(::getpid(), SIGKILL);
}

}  // namespace sfunityoffline::detail
