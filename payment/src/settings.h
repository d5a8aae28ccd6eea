#pragma once

#include <filesystem>

#include "log.h"
#include "sfunityoffline/control.h"

namespace sfunityoffline::detail {

// The longest answer delay we accept, so that a typo cannot hang a run.
inline constexpr double kMaxDelaySeconds = 60.0;

// What the library does, as the host or the environment set it.
struct Settings {
    PayMode payMode = PayMode::Ask;
    double delaySeconds = 0.2;
    ExitMode exitMode = ExitMode::Ask;
    bool musicEnabled = true;
};

// Reads the settings from TILEPOP_PAY, TILEPOP_PAY_DELAY, TILEPOP_EXIT and TILEPOP_MUSIC; a bad value
// keeps the default and says so in the log.
Settings settingsFromEnvironment(Log& log);

// Returns a delay fit for use: within 0 to kMaxDelaySeconds, with a log line when it was not.
double checkedDelay(double seconds, Log& log);

// Returns $XDG_DATA_HOME/tilepop, else ~/.local/share/tilepop; empty when neither is known.
std::filesystem::path defaultDataDirectory();

}  // namespace sfunityoffline::detail
