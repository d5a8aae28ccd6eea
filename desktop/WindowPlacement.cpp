/*
 * Chooses where the game window opens and keeps the player's last choice in a small text file.
 * Opening goes through openingPlacement, which reads the screen from SDL, tries loadPlacement and
 * fits what it finds onto the screen, or falls back to firstPlacement. Closing goes through
 * rememberWindow, which reads the window and hands its place to savePlacement. formatPlacement and
 * parsePlacement are the two halves of the file format, so a change to one needs the same change
 * in the other.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include <SDL.h>

#include "stage/FileUtils.h"
#include "stage/Log.h"

namespace desktop {

namespace {

constexpr double kScreenShare = 0.85;
// The game's design shape (640 × 1136).
constexpr double kDesignWidth = 640, kDesignHeight = 1136;
// No screen is larger than this many pixels a side.
constexpr int kLargestSide = 32768;
// The names formatPlacement writes; parsePlacement refuses a text that lacks one of them.
constexpr const char* kKeys[] = {"x", "y", "width", "height"};

// Takes the whole text or nothing: "12" gives 12 and "-5" gives -5, while "12px", " 12", an empty
// text and a number too large for int give nothing.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string pathIn(const std::string& dataDir) {
    std::string dir = dataDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + kPlacementFile;
}

}  // namespace

std::string formatPlacement(const Placement& p) {
    std::ostringstream out;
    out << "x " << p.x << "\ny " << p.y << "\nwidth " << p.width << "\nheight " << p.height << "\n";
    return out.str();
}

std::optional<Placement> parsePlacement(const std::string& text) {
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const auto space = line.find(' ');
        if (space == std::string::npos) return std::nullopt;
        const auto value = number(line.substr(space + 1));
        if (!value) return std::nullopt;
        // A repeated name keeps its last value, and an unknown name is let through as long as its
        // value is a whole number.
        values[line.substr(0, space)] = *value;
    }
    // Checked before the lookups below, because operator[] would quietly add a missing name with
    // the value 0.
    for (const char* key : kKeys)
        if (!values.count(key)) return std::nullopt;
    const Placement p{values["x"], values["y"], values["width"], values["height"]};
    auto sane = [](int side) { return side >= kMinimumSide && side <= kLargestSide; };
    // Negative corners are valid: a screen left of or above the main one has negative coordinates.
    auto onAnyScreen = [](int at) { return at > -kLargestSide && at < kLargestSide; };
    if (!sane(p.width) || !sane(p.height) || !onAnyScreen(p.x) || !onAnyScreen(p.y)) return std::nullopt;
    return p;
}

// On a 1920 × 1080 area with the 640 × 1136 design, the height is 918 and the width 918 × 640 /
// 1136, rounded to 517; the corner is then (701, 81).
Placement firstPlacement(const ScreenArea& screen, double designWidth, double designHeight) {
    Placement p;
    p.height = std::max(kMinimumSide, static_cast<int>(std::lround(screen.height * kScreenShare)));
    p.width = std::max(kMinimumSide, static_cast<int>(std::lround(p.height * designWidth / designHeight)));
    if (p.width > screen.width) {
        // A screen narrower than the design's shape: the width decides.
        p.width = std::max(kMinimumSide, static_cast<int>(std::lround(screen.width * kScreenShare)));
        // On a 400 × 1000 area the first try is 479 × 850, too wide, so the width becomes 340 and
        // the height 603.5, rounded to 604.
        p.height =
            std::max(kMinimumSide, static_cast<int>(std::lround(p.width * designHeight / designWidth)));
    }
    p.x = screen.x + (screen.width - p.width) / 2;
    p.y = screen.y + (screen.height - p.height) / 2;
    return p;
}

Placement fitOnScreen(Placement p, const ScreenArea& screen) {
    // The size is settled first because the corner's limits depend on it. The inner std::max keeps
    // each upper limit from falling below the lower one, which std::clamp requires.
    p.width = std::clamp(p.width, kMinimumSide, std::max(kMinimumSide, screen.width));
    p.height = std::clamp(p.height, kMinimumSide, std::max(kMinimumSide, screen.height));
    // A window 517 wide kept at x 1800 moves to 1403 on a screen 1920 wide. One larger than the
    // screen is pinned to the screen's own corner.
    p.x = std::clamp(p.x, screen.x, std::max(screen.x, screen.x + screen.width - p.width));
    p.y = std::clamp(p.y, screen.y, std::max(screen.y, screen.y + screen.height - p.height));
    return p;
}

std::optional<Placement> loadPlacement(const std::string& dataDir) {
    auto* files = stage::FileUtils::getInstance();
    const std::string path = pathIn(dataDir);
    // A missing file is the normal first launch, so it is not logged.
    if (!files || !files->isFileExist(path)) return std::nullopt;
    const auto text = files->getStringFromFile(path);
    auto placement = text ? parsePlacement(*text) : std::nullopt;
    if (!placement) stage::log("window: %s is damaged; the window opens at its first size", path.c_str());
    return placement;
}

bool savePlacement(const std::string& dataDir, const Placement& placement) {
    auto* files = stage::FileUtils::getInstance();
    return files && files->writeStringToFile(formatPlacement(placement), pathIn(dataDir));
}

Placement openingPlacement(const std::string& dataDir) {
    SDL_Rect usable{0, 0, 0, 0};
    // When the usable area cannot be had or is empty, the display's full bounds stand in for it.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        SDL_GetDisplayBounds(0, &usable);
    const ScreenArea screen{usable.x, usable.y, std::max(usable.w, kMinimumSide),
                            std::max(usable.h, kMinimumSide)};
    if (auto kept = loadPlacement(dataDir)) return fitOnScreen(*kept, screen);
    return firstPlacement(screen, kDesignWidth, kDesignHeight);
}

void moveWindow(SDL_Window* window, const Placement& placement) {
    if (window) SDL_SetWindowPosition(window, placement.x, placement.y);
}

void rememberWindow(SDL_Window* window, const std::string& dataDir) {
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags &
        (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        return;
    Placement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    // parsePlacement would refuse such a size, so the file written earlier is left as it is.
    if (p.width < kMinimumSide || p.height < kMinimumSide) return;
    savePlacement(dataDir, p);
}

}  // namespace desktop
