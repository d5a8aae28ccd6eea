#pragma once
// The developer shortcut that starts straight on a board.

#include <string>

namespace desktop {

// Starts a "classic" or "treasure" board, or "continue"s the saved level (nothing when there is
// none), on the next frame; false for another mode.
bool startBoard(const std::string& mode);

}  // namespace desktop
