// The TILEPOP_* variables (and the page's address parameters, which the page copies into them):
// lines "NAME=value" set them, and every reader of them gives a value in its range, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "WriteGate.h"
#include "log.h"
#include "settings.h"

namespace {

constexpr const char* kNames[] = {"TILEPOP_PAY",   "TILEPOP_PAY_DELAY",     "TILEPOP_EXIT",
                                  "TILEPOP_MUSIC", "TILEPOP_KILL_AT_WRITE", "TILEPOP_DEBUG"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* name : kNames) ::unsetenv(name);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.find('\0') != std::string::npos) continue;
        const std::string name = line.substr(0, eq);
        for (const char* known : kNames)
            if (name == known) ::setenv(known, line.c_str() + eq + 1, 1);
    }
    sfunityoffline::detail::Log log;
    log.setSink([](const std::string&) {});
    const auto settings = sfunityoffline::detail::settingsFromEnvironment(log);
    const double delay = sfunityoffline::detail::checkedDelay(settings.delaySeconds, log);
    if (!std::isfinite(delay) || delay < 0) std::abort();
    if (stage::detail::WriteGate::killAtFromEnvironment() < 0) std::abort();
    return 0;
}
