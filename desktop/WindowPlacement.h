#pragma once
// Where the desktop window opens: where and as large as the player left it (a small file in the data
// folder), else at about 85 % of the screen's height in the design's shape, centred.

#include <optional>
#include <string>

struct SDL_Window;

namespace desktop {

// A window's place in screen pixels: its top-left corner and its size.
struct Placement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const Placement&) const = default;
};

// A screen's usable area in pixels.
struct ScreenArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The file's name in the data folder.
inline constexpr const char* kPlacementFile = "window.txt";
// The smallest window it keeps or opens.
inline constexpr int kMinimumSide = 160;

// Writes the file's text for a placement.
std::string formatPlacement(const Placement& placement);
// Reads the file's text; nothing when it is damaged (a missing line, a bad number, a size below
// kMinimumSide or beyond any screen).
std::optional<Placement> parsePlacement(const std::string& text);

// Returns the first launch's placement on a screen: 85 % of its usable height, the width of the
// design's shape (design width × height / design height), centred.
Placement firstPlacement(const ScreenArea& screen, double designWidth, double designHeight);
// Keeps a remembered placement on the screen: no larger than its usable area, moved inside it.
Placement fitOnScreen(Placement placement, const ScreenArea& screen);

// Reads the placement kept in dataDir through the engine's file layer; nothing (and one log line
// when the file is there but damaged) otherwise.
std::optional<Placement> loadPlacement(const std::string& dataDir);
// Keeps placement in dataDir, atomically; false (with the engine's log line) when it cannot.
bool savePlacement(const std::string& dataDir, const Placement& placement);

// Returns where the window opens on this machine's main screen (SDL's video must be up): the kept
// placement fitted on the screen, else the first launch's.
Placement openingPlacement(const std::string& dataDir);
// Moves the open window to the placement's corner.
void moveWindow(SDL_Window* window, const Placement& placement);
// Keeps the window's place and size in dataDir, unless it is minimised, maximised or full screen
// (the size to come back to is then not the one on the screen).
void rememberWindow(SDL_Window* window, const std::string& dataDir);

}  // namespace desktop
