#pragma once
// What must hold in every dump of the driver, and between two dumps around one event.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace chaos {

// Appends to problems what is wrong with one dump: the gem mirror, counts outside their range, the
// sign-in day, the block list against the board's blocks, the selection against the block list.
void checkDump(const nlohmann::json& dump, std::vector<std::string>& problems);

// Appends what is wrong between the dump before an event and the one after: an event that runs no
// frame (a restart, a crash, a setting, a lifecycle event, a key) changes no gems, and a restart or
// crash keeps the whole profile.
void checkStep(const nlohmann::json& before, const nlohmann::json& after, bool runsFrames, bool relaunches,
               std::vector<std::string>& problems);

}  // namespace chaos
