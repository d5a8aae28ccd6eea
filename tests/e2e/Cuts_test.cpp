// Continue is exact: a classic level cut at a chosen frame (sent to the background and killed there,
// as a phone does) and continued from the mode choice ends exactly like the same level played
// without the cut. The resumed board must be one the player could have stopped on: the board
// between two of the uninterrupted game's moves, or the level's verdict.
//
// The cuts of each test are a sample of the frames of a level (inside the first, a middle and the
// last move, and across the level end); TILEPOP_CUT_EVERY_FRAME=1 cuts at every frame instead
// (scripts/cut-walk).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunDriver.h"
#include "support/ScratchDir.h"

namespace {

using json = nlohmann::json;

std::vector<std::string> scriptLines(const std::string& name) {
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/" + name + ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// A level as the scripts play it: what leads to its board, then its moves (two taps on a group and
// the waits for the pop to settle), each as single-frame commands so a cut can fall between any two
// frames.
struct Level {
    std::vector<std::string> lead;
    std::vector<std::vector<std::string>> moves;
};

// Writes "wait S" as one "frames 1" per frame.
void addFrames(std::vector<std::string>& into, const std::string& wait) {
    const long n = std::lround(std::stod(wait.substr(5)) * 60);
    for (long i = 0; i < n; ++i) into.push_back("frames 1");
}

Level levelOf(const std::vector<std::string>& before, const std::string& last) {
    Level level{before, {}};
    const auto lines = scriptLines(last);
    size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with("tap ")) level.lead.push_back(lines[i++]);
    int taps = 2;
    for (; i < lines.size(); ++i) {
        const bool tap = lines[i].starts_with("tap ");
        // A tap after a move's two taps and its waits starts the next move.
        if (tap && taps == 2) {
            level.moves.emplace_back();
            taps = 0;
        }
        taps += tap ? 1 : 0;
        if (lines[i].starts_with("wait "))
            addFrames(level.moves.back(), lines[i]);
        else
            level.moves.back().push_back(lines[i]);
    }
    return level;
}

// The end of a level: the sweep, the payout and the 1.5 s before the verdict dialog, which then
// stays open.
constexpr int kEndFrames = 8 * 60;

struct Run {
    int status;
    std::vector<json> dumps;
    std::string err;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

const std::vector<std::string> kOptions = {"--date",    "20261223", "--seed",  "1",
                                           "--user-id", "20261223", "--music", "on"};

Run play(const std::vector<std::string>& lines) {
    const stage::testing::ScratchDir scratch;
    std::vector<std::string> options = kOptions;
    options.insert(options.end(), {"--data", scratch / "data"});
    auto r = testing_driver::runScript(joined(lines), options);
    Run run{r.status, {}, r.err};
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) run.dumps.push_back(json::parse(line));
    return run;
}

bool treeHas(const json& node, const std::string& type) {
    if (node.value("type", "") == type) return true;
    for (const auto& child : node.value("children", json::array()))
        if (treeHas(child, type)) return true;
    return false;
}

// The board as [tag, colour] pairs in block-list order.
json boardOf(const json& dump) {
    json board = json::array();
    for (const auto& block : dump["game"]["blocks"]) board.push_back({block[0], block[1]});
    return board;
}

const char* const kVerdictDialogs[] = {"XianShiLibaoLayer", "AccountCommonOuShu", "AccountCommonGoOn"};

std::string verdictOf(const json& dump) {
    for (const char* dialog : kVerdictDialogs)
        if (treeHas(dump["tree"], dialog)) return dialog;
    return "";
}

// The uninterrupted level: the board and score before each move, and the verdict.
struct Uninterrupted {
    std::vector<json> before;  // dumps before move k; the last one after the last move
    json verdict;
};

Uninterrupted playWhole(const Level& level) {
    std::vector<std::string> lines = level.lead;
    lines.push_back("dump");
    for (size_t m = 0; m + 1 < level.moves.size(); ++m) {
        lines.insert(lines.end(), level.moves[m].begin(), level.moves[m].end());
        lines.push_back("dump");
    }
    // The last move ends the level, whose sweep may start at once: its settled board is the one of
    // the frame of its collapse.
    for (const auto& command : level.moves.back()) {
        lines.push_back(command);
        lines.push_back("dump");
    }
    lines.push_back("wait 8");
    lines.push_back("dump");
    const auto run = play(lines);
    EXPECT_EQ(run.status, 0) << run.err;
    Uninterrupted whole;
    const size_t lastMove = level.moves.back().size();
    if (run.dumps.size() != level.moves.size() + lastMove + 1) {
        ADD_FAILURE() << "dumps: " << run.dumps.size();
        return whole;
    }
    whole.before.assign(run.dumps.begin(), run.dumps.begin() + static_cast<long>(level.moves.size()));
    bool removing = false;
    for (size_t i = level.moves.size(); i + 1 < run.dumps.size(); ++i) {
        const bool now = run.dumps[i]["game"]["is_remove"].get<bool>();
        if (removing && !now) {
            whole.before.push_back(run.dumps[i]);
            break;
        }
        removing = removing || now;
    }
    EXPECT_EQ(whole.before.size(), level.moves.size() + 1) << "the last move settles";
    whole.verdict = run.dumps.back();
    return whole;
}

// A cut after `frame` single-frame commands of move `move` (or of the level end when move is the
// number of moves).
struct Cut {
    size_t move;
    size_t frame;
};

std::string describe(const Cut& cut, const Level& level) {
    if (cut.move == level.moves.size()) return "level end, frame " + std::to_string(cut.frame);
    return "move " + std::to_string(cut.move) + ", command " + std::to_string(cut.frame);
}

void checkCut(const Level& level, const Uninterrupted& whole, const Cut& cut) {
    SCOPED_TRACE(describe(cut, level));
    std::vector<std::string> lines = level.lead;
    for (size_t m = 0; m < cut.move; ++m)
        lines.insert(lines.end(), level.moves[m].begin(), level.moves[m].end());
    if (cut.move < level.moves.size()) {
        const auto& move = level.moves[cut.move];
        lines.insert(lines.end(), move.begin(), move.begin() + static_cast<long>(cut.frame));
    } else {
        for (size_t f = 0; f < cut.frame; ++f) lines.push_back("frames 1");
    }
    lines.push_back("cut");
    for (const char* line : {"wait 1", "tap-name Button_start", "wait 1", "tap-name Button_continue", "dump"})
        lines.push_back(line);
    // One driver: cut, continued, and then (once the continued board is known) played to its end.
    const stage::testing::ScratchDir scratch;
    std::vector<std::string> options = kOptions;
    options.insert(options.end(), {"--data", scratch / "data", "-"});
    testing_driver::DriverProcess driver(options);
    driver.write(joined(lines));
    const std::string dumped = driver.readLine(120000);
    ASSERT_FALSE(dumped.empty()) << "Continue is offered after every cut: "
                                 << (driver.wait(), driver.errors());
    const json back = json::parse(dumped);
    const json& end = whole.verdict;
    const std::string verdict = verdictOf(end);
    ASSERT_FALSE(verdict.empty());

    if (!back["game"]["blocks"].empty() && back["game"]["guanka"] == whole.before[0]["game"]["guanka"]) {
        // The level in play: the board between two of the uninterrupted game's moves.
        size_t k = 0;
        while (k < whole.before.size() && !(boardOf(whole.before[k]) == boardOf(back) &&
                                            whole.before[k]["game"]["score"] == back["game"]["score"]))
            ++k;
        ASSERT_LT(k, whole.before.size())
            << "the continued board is none the player stopped on; score " << back["game"]["score"];
        // The banner slides through before the board takes taps; the board after the last move has
        // none left and goes on to its end.
        std::vector<std::string> rest{"wait 3"};
        for (size_t m = k; m < level.moves.size(); ++m)
            rest.insert(rest.end(), level.moves[m].begin(), level.moves[m].end());
        rest.push_back("wait 8");
        rest.push_back("dump");
        driver.write(joined(rest));
        const std::string finished = driver.readLine(120000);
        ASSERT_EQ(driver.wait(), 0) << driver.errors();
        ASSERT_FALSE(finished.empty());
        const json last = json::parse(finished);
        EXPECT_EQ(verdictOf(last), verdict);
        EXPECT_EQ(last["game"]["score"], end["game"]["score"]);
        EXPECT_EQ(last["game"]["guanka"], end["game"]["guanka"]);
        return;
    }
    ASSERT_EQ(driver.wait(), 0) << driver.errors();
    // The level had ended: its verdict comes back with the score it had.
    EXPECT_EQ(back["game"]["score"], end["game"]["score"]);
    EXPECT_EQ(back["game"]["guanka"], end["game"]["guanka"]);
    if (verdict == "AccountCommonGoOn") {
        EXPECT_EQ(verdictOf(back), verdict) << "the missed level offers its continue again";
    } else {
        EXPECT_EQ(verdictOf(back), "") << "a passed level goes on with the next one";
        EXPECT_EQ(back["game"]["blocks"].size(), 100u);
    }
}

struct CutCase {
    std::vector<std::string> before;  // scripts played first, whole
    const char* level;                // the script of the level that is cut
    const char* phase;                // "first", "middle", "last" move or "end"
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.level << " " << c.phase;
}

class Cuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cuts, AContinuedLevelEndsAsTheUninterruptedOne) {
    const CutCase& c = GetParam();
    std::vector<std::string> before;
    for (const auto& name : c.before) {
        const auto lines = scriptLines(name);
        before.insert(before.end(), lines.begin(), lines.end());
    }
    const Level level = levelOf(before, c.level);
    ASSERT_GE(level.moves.size(), 3u);
    const Uninterrupted whole = playWhole(level);
    ASSERT_FALSE(whole.before.empty());

    const bool everyFrame = std::getenv("TILEPOP_CUT_EVERY_FRAME") != nullptr;
    const std::string phase = c.phase;
    std::vector<Cut> cuts;
    if (phase == "end") {
        // Across the sweep, the payout, the wait before the verdict and the verdict dialog.
        for (size_t f = 0; f <= kEndFrames; f += everyFrame ? 1 : 30) cuts.push_back({level.moves.size(), f});
    } else {
        const size_t m = phase == "first"    ? 0
                         : phase == "middle" ? level.moves.size() / 2
                                             : level.moves.size() - 1;
        const size_t n = level.moves[m].size();
        // After the first tap, between the taps, right after the second tap (the removal armed),
        // with some blocks gone, at the collapse, and settled.
        const size_t sample[] = {1, 4, 8, 9, 10, 12, 15, n};
        for (size_t f = 1; f <= n; ++f)
            if (everyFrame || std::find(std::begin(sample), std::end(sample), f) != std::end(sample))
                cuts.push_back({m, f});
    }
    for (const Cut& cut : cuts) checkCut(level, whole, cut);
}

TEST(CutAfterContinue, AKillRightAfterContinueKeepsTheContinuedLevel) {
    const Level level = levelOf({}, "classic_level_one");
    ASSERT_GE(level.moves.size(), 3u);
    std::vector<std::string> lines = level.lead;
    for (size_t m = 0; m < 3; ++m) lines.insert(lines.end(), level.moves[m].begin(), level.moves[m].end());
    const char* const continueFromHub[] = {"wait 1", "tap-name Button_start", "wait 1",
                                           "tap-name Button_continue"};
    lines.push_back("dump");
    lines.push_back("cut");
    lines.insert(lines.end(), std::begin(continueFromHub), std::end(continueFromHub));
    // Killed at once, before any pause or trip to the background.
    lines.push_back("crash-restart");
    lines.insert(lines.end(), std::begin(continueFromHub), std::end(continueFromHub));
    lines.push_back("dump");
    const auto run = play(lines);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[1]["scene"], "HelloWorld");
    EXPECT_EQ(boardOf(run.dumps[1]), boardOf(run.dumps[0]));
    EXPECT_EQ(run.dumps[1]["game"]["score"], run.dumps[0]["game"]["score"]);
}

std::vector<CutCase> cutCases() {
    std::vector<CutCase> cases;
    struct Path {
        std::vector<std::string> before;
        const char* level;
    };
    // In caseName's order.
    const Path paths[] = {
        {{}, "classic_level_one"},
        {{"classic_level_one"}, "classic_level_two_failed"},
        {{"classic_level_one"}, "classic_level_two_passed"},
    };
    for (const auto& path : paths)
        for (const char* phase : {"first", "middle", "last", "end"})
            cases.push_back({path.before, path.level, phase});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<CutCase>& info) {
    static const char* const paths[] = {"passed", "missed", "bonus"};
    static const char* const phases[] = {"first", "middle", "last", "end"};
    return std::string(paths[info.index / 4]) + "_" + phases[info.index % 4];
}

INSTANTIATE_TEST_SUITE_P(ClassicLevels, Cuts, ::testing::ValuesIn(cutCases()), caseName);

}  // namespace
