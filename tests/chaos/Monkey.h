#pragma once
// A monkey that plays the game through the headless driver: random taps weighted towards buttons,
// taps on visible nodes by name, keys, payments with every answer and delay, lifecycle events, date
// changes, restarts and crashes, with the game's invariants checked after every event.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace chaos {

struct Figures {
    long events = 0;
    long taps = 0, namedTaps = 0, keys = 0, payments = 0, lifecycle = 0, dates = 0;
    long restarts = 0, crashes = 0;
    std::map<std::string, long> scenes;   // dumps seen on each scene
    std::vector<std::string> violations;  // each with the event that showed it
};

// Plays events with the built driver on the data folder dataDir. Stops after the first few
// violations; progress lines go to log when given.
Figures playMonkey(long events, std::uint32_t seed, const std::string& dataDir, std::ostream* log = nullptr);

}  // namespace chaos
