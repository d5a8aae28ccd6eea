#pragma once
// The desktop program's command line.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "stage/Types.h"

namespace desktop {

// The program's name: its data folder's name too.
inline constexpr const char* kAppName = "tilepop";

struct DesktopOptions {
    std::string dataDir;               // "" picks $XDG_DATA_HOME/tilepop, else ~/.local/share/tilepop
    std::string assetDir;              // "" uses the built asset pack
    std::optional<std::string> board;  // "classic", "treasure" or "continue": start straight on a board
    std::optional<double> quitAfter;   // seconds, then the game ends as if the window closed
    std::string screenshot;            // PNG of the last frame before quitting
    std::optional<stage::Size> size;   // the window's size in pixels; none: the game's own default
    bool keepAspect = false;           // resizing keeps the window's shape
    std::string language;              // "zh-CN" or "en" in place of the locale's; "" follows the locale
    bool verbose = false;              // the game's debug traces go to stderr too
};

// The text --help prints.
struct Help {
    std::string text;
};

// What a command line asks for: a game, the help text, or nothing, for the reason given.
using ParsedOptions = std::variant<DesktopOptions, Help, std::string>;

// Parses the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);
// Returns the default data folder; "" when there is no home to put it in.
std::string defaultDataDir();
// Tells whether the environment asks for debug traces: TILEPOP_DEBUG set, and not to "" or "0".
bool debugRequested();

}  // namespace desktop
