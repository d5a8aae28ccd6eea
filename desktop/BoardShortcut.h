#pragma once
// The developer shortcut that starts straight on a board.

#include <string>

namespace desktop {

// Starts a "classic" or "treasure" board on the next frame; false for another mode.
bool startBoard(const std::string& mode);

}  // namespace desktop
