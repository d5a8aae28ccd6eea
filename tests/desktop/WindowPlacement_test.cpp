// Where the desktop window opens and what it remembers: the file's text, the first launch's size,
// a kept place fitted back on the screen, a damaged file ignored, and the real window under Xvfb
// reopening at the size it was closed at.
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/Log.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
// Last: X11's macros (Bool, None) would clash with the engine's names.
#include "DesktopProcess.h"

namespace {

using desktop::Placement;
using desktop::ScreenArea;
using namespace std::chrono_literals;

TEST(WindowPlacement, ItsFileReadsBackWhatWasWrittenAndRefusesDamage) {
    const Placement kept{-40, 25, 540, 959};
    EXPECT_EQ(desktop::parsePlacement(desktop::formatPlacement(kept)), kept);
    const std::pair<const char*, bool> cases[] = {
        {"x 10\ny 20\nwidth 400\nheight 710\n", true},
        {"height 710\nwidth 400\ny 20\nx 10", true},  // any order, no last line break
        {"x 10\ny 20\nwidth 400\n", false},           // a line missing
        {"x 10\ny 20\nwidth 4OO\nheight 710\n", false},
        {"x 10\ny 20\nwidth 400\nheight 710px\n", false},
        {"x 10\ny 20\nwidth 40\nheight 710\n", false},  // smaller than any window
        {"x 10\ny 20\nwidth 400\nheight 99999999\n", false},
        {"x 10 y 20 width 400 height 710", false},
        {"", false},
        {"\x89PNG\r\n", false},
    };
    for (const auto& [text, good] : cases) {
        EXPECT_EQ(desktop::parsePlacement(text).has_value(), good) << text;
    }
}

TEST(WindowPlacement, TheFirstLaunchTakesMostOfTheScreensHeightInTheDesignsShape) {
    const Placement full = desktop::firstPlacement({0, 0, 1920, 1080}, 640, 1136);
    EXPECT_EQ(full.height, 918);  // 85 %
    EXPECT_EQ(full.width, 517);   // 918 × 640 / 1136
    EXPECT_EQ(full.x, (1920 - 517) / 2);
    EXPECT_EQ(full.y, (1080 - 918) / 2);
    // A screen narrower than the shape: the width decides, and the window still fits.
    const Placement narrow = desktop::firstPlacement({0, 0, 400, 1000}, 640, 1136);
    EXPECT_LE(narrow.width, 400);
    EXPECT_LE(narrow.height, 1000);
    EXPECT_NEAR(static_cast<double>(narrow.width) / narrow.height, 640.0 / 1136, 0.01);
}

TEST(WindowPlacement, AKeptPlaceIsFittedBackOnTheScreen) {
    const ScreenArea screen{0, 30, 1280, 690};
    EXPECT_EQ(desktop::fitOnScreen({100, 60, 400, 600}, screen), (Placement{100, 60, 400, 600}));
    // Larger than the screen, or left on a screen that is gone: as large as it fits, moved inside.
    EXPECT_EQ(desktop::fitOnScreen({100, 60, 900, 2000}, screen), (Placement{100, 30, 900, 690}));
    EXPECT_EQ(desktop::fitOnScreen({3000, -500, 400, 600}, screen), (Placement{880, 30, 400, 600}));
}

class WindowPlacementFile : public stage::testing::EngineTest {};

TEST_F(WindowPlacementFile, IsKeptInTheDataFolderAndADamagedOneIsIgnoredWithOneLine) {
    const std::string dir = scratch_ / "data";
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(desktop::loadPlacement(dir));
    EXPECT_TRUE(stage::Log::lines().empty()) << "no file is no damage";
    ASSERT_TRUE(desktop::savePlacement(dir, {5, 6, 400, 710}));
    EXPECT_EQ(desktop::loadPlacement(dir), (Placement{5, 6, 400, 710}));

    std::ofstream(std::filesystem::path(dir) / desktop::kPlacementFile) << "x 5\ny 6\nwidth";
    stage::Log::clear();
    EXPECT_FALSE(desktop::loadPlacement(dir));
    size_t lines = 0;
    for (const auto& line : stage::Log::lines()) lines += line.find("damaged") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

// The window's size on the virtual display, from xdotool.
std::pair<int, int> sizeOf(const std::string& display, unsigned long window) {
    std::istringstream out(testing_desktop::capture(
        "DISPLAY=" + display + " xdotool getwindowgeometry --shell " + std::to_string(window)));
    int w = 0, h = 0;
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    return {w, h};
}

TEST(DesktopWindow, OpensAtMostOfTheScreenThenReopensAtTheSizeItWasClosedAt) {
    const stage::testing::ScratchDir scratch;
    const std::string data = scratch / "data";
    const testing_desktop::VirtualDisplay display;  // 800 × 1000
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::map<std::string, std::string> env{{"DISPLAY", display.name()},
                                                 {"SDL_VIDEODRIVER", ""},
                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                 {"ASAN_OPTIONS", "detect_leaks=0"}};
    auto launch = [&] {
        return testing_desktop::spawn({testing_desktop::programPath(), "--data", data}, env);
    };

    pid_t game = launch();
    {
        const testing_desktop::Window window(display.name(), game);
        ASSERT_TRUE(window.found());
        std::this_thread::sleep_for(1s);
        const auto [w, h] = sizeOf(display.name(), window.id());
        EXPECT_EQ(h, 850) << "85 % of the screen's 1000";
        EXPECT_NEAR(w, 850 * 640 / 1136, 1);
        std::system(
            ("DISPLAY=" + display.name() + " xdotool windowsize " + std::to_string(window.id()) + " 420 746")
                .c_str());
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(window.close());
    }
    ASSERT_EQ(testing_desktop::waitFor(game, 20s), std::optional<int>(0));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(data) / desktop::kPlacementFile));

    game = launch();
    {
        const testing_desktop::Window window(display.name(), game);
        ASSERT_TRUE(window.found());
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(sizeOf(display.name(), window.id()), std::make_pair(420, 746));
        ASSERT_TRUE(window.close());
    }
    ASSERT_EQ(testing_desktop::waitFor(game, 20s), std::optional<int>(0));
}

}  // namespace
