// The desktop program as a player meets it: every launch deals its own game, and every way out (the
// window's close, SIGTERM, SIGINT, SIGHUP) keeps the level in play, which Continue then brings back.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DesktopProcess.h"
#include "RunDriver.h"
#include "profile/SavedBoard.h"
#include "support/ScratchDir.h"

namespace {

using namespace std::chrono_literals;
using testing_desktop::waitFor;

std::optional<SavedBoard> savedBoardIn(const std::filesystem::path& data) {
    std::ifstream in(data / "popData.plist");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto board = parseSavedBoard(text.str(), &why);
    if (!board) ADD_FAILURE() << "saved board refused: " << why;
    return board;
}

// The desktop program on SDL's dummy video with these options; its exit status.
int runDummy(const std::vector<std::string>& options) {
    std::vector<std::string> argv{testing_desktop::programPath()};
    argv.insert(argv.end(), options.begin(), options.end());
    const pid_t pid =
        testing_desktop::spawn(argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    return waitFor(pid, 60s).value_or(-1);
}

TEST(FreshLaunch, TwoLaunchesWithoutASeedDealDifferentBoards) {
    const stage::testing::ScratchDir scratch;
    std::vector<std::vector<int>> deals;
    for (const char* folder : {"first", "second"}) {
        // Ending after a second, as if the window closed, keeps the board just dealt.
        ASSERT_EQ(runDummy({"--data", scratch / folder, "--board", "classic", "--quit-after", "1"}), 0);
        auto board = savedBoardIn(std::filesystem::path(scratch / folder));
        ASSERT_TRUE(board) << folder;
        ASSERT_EQ(board->blocks.size(), 100u);
        std::vector<int> colours;
        for (const auto& b : board->blocks) colours.push_back(b.colour);
        deals.push_back(colours);
    }
    EXPECT_NE(deals[0], deals[1]) << "both launches dealt the same hundred colours";
}

TEST(FreshLaunch, SpeaksTheLanguageOfTheLocaleUnlessTheOptionSaysOtherwise) {
    const stage::testing::ScratchDir scratch;
    struct Case {
        const char* env;
        const char* option;
        const char* shown;
    } cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8", "", "zh-CN"},
        {"LC_ALL=C.UTF-8 LC_MESSAGES= LANG=zh_CN.UTF-8", "", "en"},
        {"LC_ALL= LC_MESSAGES=zh_TW.UTF-8 LANG=en_GB.UTF-8", "", "zh-CN"},
        {"LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8", "--lang en", "en"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string data = scratch / ("data" + std::to_string(i));
        const std::string err = scratch / ("err" + std::to_string(i++));
        const std::string command = std::string("env ") + c.env +
                                    " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    testing_desktop::programPath() + "' --verbose --quit-after 0.5 --data '" +
                                    data + "' " + c.option + " >/dev/null 2>'" + err + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(std::string("language: ") + c.shown + " (the system's)"), std::string::npos)
            << c.env << " " << c.option << ":\n"
            << text.str().substr(0, 2000);
    }
}

// --- every way out -----------------------------------------------------------------------------

// The board's cells as the saved file gives them: colour by row and column, 0 for none.
using Grid = std::array<std::array<int, 12>, 12>;

Grid gridOf(const SavedBoard& board) {
    Grid grid{};
    for (const auto& b : board.blocks) grid[b.tag / 100][b.tag % 100] = b.colour;
    return grid;
}

// The group of joined same-coloured blocks around (r, c): its size.
int groupSize(Grid grid, int r, int c) {
    const int colour = grid[r][c];
    std::vector<std::pair<int, int>> todo{{r, c}};
    grid[r][c] = 0;
    int n = 0;
    while (!todo.empty()) {
        auto [i, j] = todo.back();
        todo.pop_back();
        ++n;
        for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (grid[i + di][j + dj] != colour) continue;
            grid[i + di][j + dj] = 0;
            todo.push_back({i + di, j + dj});
        }
    }
    return n;
}

// The window shows the 640 × 1136 design at half size; block (r, c) stands at design point
// (60·c − 10, 60·r + 206), as the board lays out its 59-unit blocks.
std::pair<int, int> pixelOf(int r, int c) {
    return {(60 * c - 10) / 2, (1136 - (60 * r + 206)) / 2};
}

enum class Way { WindowClose, Term, Int, Hup };

struct WayCase {
    const char* name;
    Way way;
};

class WaysOut : public ::testing::TestWithParam<WayCase> {};

TEST_P(WaysOut, ALevelWithAMovePlayedComesBackThroughContinueWithItsScore) {
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path data(scratch / "data");
    // A first launch deals the level and keeps it as it ends.
    ASSERT_EQ(runDummy({"--data", data.string(), "--board", "classic", "--quit-after", "1"}), 0);
    auto dealt = savedBoardIn(data);
    ASSERT_TRUE(dealt);
    const Grid grid = gridOf(*dealt);
    int row = 0, col = 0;
    for (int r = 1; r <= 10 && !row; ++r)
        for (int c = 1; c <= 10 && !row; ++c)
            if (grid[r][c] == grid[r][c + 1] || grid[r][c] == grid[r + 1][c]) row = r, col = c;
    ASSERT_NE(row, 0) << "a fresh deal has a move";
    const int n = groupSize(grid, row, col);

    // The second launch continues it in a real window, pops the group and is ended by the way out.
    const testing_desktop::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    // X11's own libraries leave allocations behind that LeakSanitizer cannot name.
    const pid_t game = testing_desktop::spawn(
        // At half the design's size, where pixelOf's clicks land.
        {testing_desktop::programPath(), "--data", data.string(), "--board", "continue", "--size", "320x568"},
        {{"DISPLAY", display.name()},
         {"SDL_VIDEODRIVER", ""},
         {"SDL_AUDIODRIVER", "dummy"},
         {"ASAN_OPTIONS", "detect_leaks=0"}});
    const testing_desktop::Window window(display.name(), game);
    ASSERT_TRUE(window.found());
    std::this_thread::sleep_for(4s);  // the level banner slides through; taps wait for it
    const auto [x, y] = pixelOf(row, col);
    window.click(x, y);
    std::this_thread::sleep_for(400ms);
    window.click(x, y);
    std::this_thread::sleep_for(2s);  // the group goes one block per 0.05 s, then the collapse
    switch (GetParam().way) {
        case Way::WindowClose:
            ASSERT_TRUE(window.close());
            break;
        case Way::Term:
            kill(game, SIGTERM);
            break;
        case Way::Int:
            kill(game, SIGINT);
            break;
        case Way::Hup:
            kill(game, SIGHUP);
            break;
    }
    ASSERT_EQ(waitFor(game, 20s), std::optional<int>(0)) << "the game ends cleanly";

    auto kept = savedBoardIn(data);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->blocks.size(), 100u - static_cast<size_t>(n)) << "the popped group is gone";
    EXPECT_EQ(kept->score, 5 * n * n);
    EXPECT_EQ(kept->guanka, 1);
    EXPECT_TRUE(std::filesystem::exists(data / "musicComplte.plist")) << "kept as the power button keeps";

    // A later launch goes through the mode choice's Continue (the second visit of the day, past the
    // sign-in) and finds that board block for block.
    auto r = testing_driver::runScript(
        "wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n"
        "tap-name Button_continue\nwait 3\ndump\n",
        {"--data", data.string(), "--date", "20261223"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dump = nlohmann::json::parse(r.out);
    ASSERT_EQ(dump["scene"], "HelloWorld");
    EXPECT_EQ(dump["game"]["score"], kept->score);
    EXPECT_EQ(dump["game"]["guanka"], 1);
    const auto& blocks = dump["game"]["blocks"];
    ASSERT_EQ(blocks.size(), kept->blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i][0], kept->blocks[i].tag) << i;
        EXPECT_EQ(blocks[i][1], kept->blocks[i].colour) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, WaysOut,
                         ::testing::Values(WayCase{"WindowClose", Way::WindowClose},
                                           WayCase{"SIGTERM", Way::Term}, WayCase{"SIGINT", Way::Int},
                                           WayCase{"SIGHUP", Way::Hup}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
