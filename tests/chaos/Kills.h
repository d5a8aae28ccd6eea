#pragma once
// Kills a real game process with SIGKILL at random moments while it buys, plays and saves, launches
// it again on the same folder and checks the files against what it had written: never torn, never
// older than the last write it had finished.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace chaos {

struct KillFigures {
    long kills = 0;
    long purchases = 0;  // purchases seen finished before a kill
    long boards = 0;     // boards played and paused (saved) before a kill
    std::vector<std::string> violations;
};

KillFigures killDuringPlay(long rounds, std::uint32_t seed, const std::string& dataDir,
                           std::ostream* log = nullptr);

}  // namespace chaos
