// The way from the title screen into the modes, as the player takes it, through the driver.

#include <gtest/gtest.h>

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

// Plays scripted sessions through the driver and checks the JSON dumps they print, from the title
// screen to level verdicts, treasure prizes and shop purchases. Script files are joined with extra
// commands into one text, which runs on a data folder of its own; the exit status, parsed dumps
// and error text come back together. Tests read the dumps by position, so a dump command added to
// or removed from a script shifts the indices its tests use. Relaunches happen inside a script,
// which is how state carries over from one launch to the next.
struct Run {
    int status;
    // One entry per non-empty output line, in the order the script asked for them.
    std::vector<json> dumps;
    std::string err;
};

// Returns the lines of scripts/<name>.txt.
std::vector<std::string> scriptLines(const std::string& name) {
    // A name without a file gives no lines and no error here; the mistake shows up later, when a
    // test counts its dumps.
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/" + name + ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs a script on a fresh data directory named after tag, dated 2026-12-23.
Run runText(const std::string& tag, const std::string& text) {
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / tag;
    // Date and seed are the same for each run, so two runs can be compared block for block, as the
    // continue test does with its uninterrupted twin.
    auto r = testing_driver::runScript(text, {"--data", dir.string(), "--date", "20261223", "--seed", "1",
                                              "--user-id", "20261223", "--music", "on"});
    Run run{r.status, {}, r.err};
    // Each non-empty line must be a complete JSON value, since json::parse throws on anything
    // else.
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) run.dumps.push_back(json::parse(line));
    return run;
}

// Runs scripts/<name>.txt for each name in turn, as one script; the lines in then follow.
Run runPath(const std::vector<std::string>& names, const std::string& then = "") {
    std::stringstream script;
    for (const auto& name : names)
        for (const auto& line : scriptLines(name)) script << line << "\n";
    script << then;
    // The last script's name becomes the data folder's name, so names must not be empty.
    return runText(names.back(), script.str());
}

Run runPath(const std::string& name) {
    // The vector type is spelled out to reach the other overload; a bare {name} also converts to a
    // string and could select this function again, without end.
    return runPath(std::vector<std::string>{name});
}

// Tells whether the tree holds a node of class type.
bool treeHas(const json& node, const std::string& type) {
    if (node.value("type", "") == type) return true;
    // A node without children falls back to an empty array, which ends the recursion. value()
    // returns a copy, which is fine here because only a bool leaves the function.
    for (const auto& child : node.value("children", json::array()))
        if (treeHas(child, type)) return true;
    return false;
}

// Matches a whole log line, not a part of one; the doubled-answer test searches for a substring
// itself for that reason.
bool logHas(const json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

TEST(MenusPath, TheTitleLeadsToTheModeChoiceAndTheDayIsCheckedOncePerDay) {
    auto run = runPath("launch_to_mode_choice");
    ASSERT_EQ(run.status, 0) << run.err;
    // The count is asserted before any indexing, because reading past the end of the vector is
    // undefined; a failed ASSERT leaves the test at once. The other tests keep the same order.
    ASSERT_EQ(run.dumps.size(), 4u);

    const auto& title = run.dumps[0];
    EXPECT_EQ(title["scene"], "LoadScene");
    EXPECT_EQ(title["profile"]["UserStone"], 36) << "the title screen seeds a fresh profile";
    // The seeded day equals neither date used below, so the first visit to the mode choice has to
    // replace it for the next dump to read 20261223.
    EXPECT_EQ(title["profile"]["LastLoadDay"], "12345");
    EXPECT_EQ(title["music"]["playing"], true);

    const auto& first = run.dumps[1];
    EXPECT_EQ(first["scene"], "ChooseScene");
    EXPECT_EQ(first["profile"]["LastLoadDay"], "20261223");
    EXPECT_TRUE(logHas(first, "20261223"));

    const auto& sameDay = run.dumps[2];
    EXPECT_EQ(sameDay["scene"], "ChooseScene");
    EXPECT_EQ(sameDay["profile"]["LastLoadDay"], "20261223");

    const auto& nextDay = run.dumps[3];
    EXPECT_EQ(nextDay["profile"]["LastLoadDay"], "20261224");
    EXPECT_EQ(nextDay["profile"]["IsMarktoday"], false);
}

// Follows the fee down from 36 gems: 26 after the first entry, then 6, so two more fees fall
// between the first two dumps. The next entry would need 10, and the player stays on the mode
// choice with the 6 intact.
TEST(MenusPath, EachTreasureEntryTakesTenGemsUntilThePlayerIsShort) {
    auto run = runPath("treasure_fee");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(run.dumps[0]["scene"], "HelloWorld");
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], 26);
    // The mode is compared just when the dump carries a board; indexing a null value would yield
    // null, which does not equal 2.
    if (!run.dumps[0]["game"].is_null()) {
        EXPECT_EQ(run.dumps[0]["game"]["mode"], 2);
    }
    EXPECT_EQ(run.dumps[1]["profile"]["UserStone"], 6);
    EXPECT_EQ(run.dumps[2]["scene"], "ChooseScene") << "6 gems start no board";
    EXPECT_EQ(run.dumps[2]["profile"]["UserStone"], 6);
}

TEST(WholeGamePath, ClassicPausedContinuedAndLeftThenTreasureUntilTheClockRunsOut) {
    auto run = runPath("whole_game_path");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 8u);

    const auto& classic = run.dumps[0];
    EXPECT_EQ(classic["scene"], "HelloWorld");
    EXPECT_EQ(classic["game"]["mode"], 1);

    const auto& paused = run.dumps[1];
    EXPECT_EQ(paused["timeScale"], 0);
    EXPECT_EQ(paused["game"]["isPause"], true);
    EXPECT_TRUE(treeHas(paused["tree"], "StopLayer"));
    EXPECT_EQ(paused["files"]["popData.plist"].is_null(), false) << "pausing stores the board";

    const auto& resumed = run.dumps[2];
    EXPECT_EQ(resumed["timeScale"], 1);
    EXPECT_EQ(resumed["game"]["isPause"], false);
    EXPECT_FALSE(treeHas(resumed["tree"], "StopLayer"));

    // Leaving the paused board has to bring the time scale back to 1 as well as reset the score
    // and level, or the mode choice would stand still.
    const auto& left = run.dumps[3];
    EXPECT_EQ(left["scene"], "ChooseScene");
    EXPECT_EQ(left["timeScale"], 1);
    EXPECT_EQ(left["game"]["score"], 0);
    EXPECT_EQ(left["game"]["guanka"], 1);
    EXPECT_EQ(left["game"]["isPlayToMoney"], false);

    const auto& treasure = run.dumps[4];
    EXPECT_EQ(treasure["scene"], "HelloWorld");
    EXPECT_EQ(treasure["game"]["mode"], 2);
    EXPECT_EQ(treasure["game"]["score"], 0);
    // 36 seeded gems less one fee of 10, which also shows that the classic game before it cost
    // nothing.
    EXPECT_EQ(treasure["profile"]["UserStone"], 26) << "the entry fee is taken";

    const auto& halfway = run.dumps[5];
    const auto& stillPaused = run.dumps[6];
    // The two bounds give the comparison below its meaning: a clock still at 60 or already at 0
    // could match itself without having been paused.
    EXPECT_LT(halfway["game"]["timeValue"].get<int>(), 60);
    EXPECT_GT(halfway["game"]["timeValue"].get<int>(), 0);
    EXPECT_EQ(stillPaused["game"]["timeValue"], halfway["game"]["timeValue"]) << "the clock stands still";

    const auto& over = run.dumps[7];
    EXPECT_EQ(over["game"]["isDie"], true);
}

// One row of the verdict table. The scripts in paths run back to back in one session, so a
// level-two row plays level one first and its score includes those 1180 points. nextLevel shows
// the outcome: after level two it stays 2 on a failure and becomes 3 on a pass.
struct Verdict {
    const char* name;
    std::vector<std::string> paths;  // classic levels played from a fresh install, in order
    int score;                       // the cumulative score once the last level is paid out
    int nextLevel;                   // GameData::guanka at the verdict
    const char* dialog;              // what the verdict opens
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Verdict.
// Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const Verdict& v, std::ostream* os) {
    *os << v.name;
}

class ClassicVerdict : public ::testing::TestWithParam<Verdict> {};

TEST_P(ClassicVerdict, ALevelPlayedToItsLastMoveIsPaidAndJudgedAgainstItsTarget) {
    const Verdict& v = GetParam();
    // The last pop, the sweep, the payout in 100-point steps and the 1.5 s before the verdict.
    auto run = runPath(v.paths, "wait 1\ndump\nwait 7\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);

    // Taken one second after the last move. That the dialog is absent here and present in the
    // second dump, seven seconds later, shows it opened in between.
    const auto& ending = run.dumps[0];
    EXPECT_EQ(ending["game"]["mode"], 1);
    EXPECT_FALSE(treeHas(ending["tree"], v.dialog)) << "the verdict waits for the payout";

    const auto& verdict = run.dumps[1];
    EXPECT_EQ(verdict["scene"], "HelloWorld");
    EXPECT_TRUE(treeHas(verdict["tree"], v.dialog)) << v.dialog;
    // For the level-two pass this also proves that the bonus counts before the judgement: 4955
    // less the 2000 paid is 2955, which alone would miss the target of 3000.
    EXPECT_EQ(verdict["game"]["score"], v.score);
    EXPECT_EQ(verdict["game"]["guanka"], v.nextLevel);
    EXPECT_TRUE(verdict["game"]["blocks"].empty()) << "the leftovers are swept";
    // Holds for the failed level too: 2175 is stored as the best although the target was 3000.
    EXPECT_EQ(verdict["profile"]["PT_MAX_score"], v.score) << "the level end stores the best score";
}

// Level one: 1180 points with 36 blocks left (no bonus) against 1000. Level two: 2175 against 3000;
// or one block left, whose bonus of 1980 is paid as 2000, for 4955.
const Verdict kVerdicts[] = {
    {"first-level-passed", {"classic_level_one"}, 1180, 2, "XianShiLibaoLayer"},
    {"second-level-failed", {"classic_level_one", "classic_level_two_failed"}, 2175, 2, "AccountCommonGoOn"},
    {"second-level-passed", {"classic_level_one", "classic_level_two_passed"}, 4955, 3, "AccountCommonOuShu"},
};

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so "first-level-passed" becomes "first_level_passed". Two rows whose names differ just
// in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(ClassicLevels, ClassicVerdict, ::testing::ValuesIn(kVerdicts), [](const auto& test) {
    std::string name = test.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Returns the first node named name in the dumped tree, or null.
const json* findNamed(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    // Iterates over the tree itself, not over a copy as treeHas does, since the returned pointer
    // must stay valid after the call. It points into the caller's dump and lives no longer than
    // that.
    for (const auto& child : node["children"])
        if (const json* found = findNamed(child, name)) return found;
    return nullptr;
}

// Plays the same level twice, once straight through as the reference and once with a kill in the
// middle. The reference yields just the two dumps of verdictCheck, so the level script has none of
// its own; the cut run therefore has five: before the kill, at the mode choice, after continuing,
// and the two at the end.
TEST(ClassicContinue, ALevelKilledInTheBackgroundResumesBlockForBlockAndEndsAsTheUninterruptedOne) {
    const std::string verdictCheck = "wait 1\ndump\nwait 7\ndump\n";
    auto uninterrupted = runPath({"classic_level_one"}, verdictCheck);
    ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
    ASSERT_EQ(uninterrupted.dumps.size(), 2u);

    // Cut after the fourth pop has settled: nothing selected, nothing moving.
    const auto level = scriptLines("classic_level_one");
    const size_t cut = 27;
    ASSERT_EQ(level.at(cut - 1), "wait 0.70");
    std::stringstream script;
    for (size_t i = 0; i < cut; ++i) script << level[i] << "\n";
    script << "dump\nbackground\ncrash-restart\nwait 1\ntap-name Button_start\nwait 1\ndump\n"
              "tap-name Button_continue\nwait 3\ndump\n";
    // The rest of the taps were written for the uninterrupted board, so they lead to the same end
    // only if each block is back in its place.
    for (size_t i = cut; i < level.size(); ++i) script << level[i] << "\n";
    script << verdictCheck;
    auto run = runText("continue", script.str());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 5u);

    const auto& interrupted = run.dumps[0];
    ASSERT_EQ(interrupted["scene"], "HelloWorld");
    EXPECT_EQ(interrupted["files"]["popData.plist"]["guanKa"], 1) << "the board's set-up saved its own";

    const auto& relaunched = run.dumps[1];
    ASSERT_EQ(relaunched["scene"], "ChooseScene");
    const json* button = findNamed(relaunched["tree"], "Button_continue");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["visible"], true) << "the saved level is offered";
    EXPECT_EQ(relaunched["files"]["popData.plist"]["mode"], 1);
    // Compared with the score after four pops, so a save left over from the board's set-up would
    // not pass.
    EXPECT_EQ(relaunched["files"]["popData.plist"]["Score"], interrupted["game"]["score"]);

    const auto& resumed = run.dumps[2];
    ASSERT_EQ(resumed["scene"], "HelloWorld");
    EXPECT_EQ(resumed["game"]["blocks"], interrupted["game"]["blocks"]);
    EXPECT_EQ(resumed["game"]["score"], interrupted["game"]["score"]);
    EXPECT_EQ(resumed["game"]["guanka"], interrupted["game"]["guanka"]);
    EXPECT_EQ(resumed["files"]["popData.plist"]["Score"], interrupted["game"]["score"])
        << "the set-up keeps the board it continues";

    // Index 3 is the dump before the payout; 4 is the settled verdict, matched with the second
    // dump of the reference run.
    const auto& verdict = run.dumps[4];
    const auto& expected = uninterrupted.dumps[1];
    // Checked by name first, because the comparison below would also hold if neither run had
    // opened the dialog.
    EXPECT_TRUE(treeHas(verdict["tree"], "XianShiLibaoLayer"));
    EXPECT_EQ(treeHas(verdict["tree"], "XianShiLibaoLayer"), treeHas(expected["tree"], "XianShiLibaoLayer"));
    EXPECT_EQ(verdict["game"]["score"], expected["game"]["score"]);
    EXPECT_EQ(verdict["game"]["guanka"], expected["game"]["guanka"]);
    EXPECT_EQ(verdict["game"]["blocks"], expected["game"]["blocks"]);
}

TEST(TreasurePath, AWonGameOpensTheWheelWhosePrizeIsKeptOnTheWayToTheModeChoice) {
    // The clock has run out with more than 7000; spin, let the light stop, then claim.
    auto run = runPath({"treasure_won", "treasure_wheel"},
                       "dump\ntap-name Toggle_spin\nwait 12\ndump\ntap-name Toggle_spin\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);

    const auto& won = run.dumps[0];
    EXPECT_EQ(won["scene"], "HelloWorld");
    EXPECT_TRUE(won["game"]["isDie"]);
    EXPECT_TRUE(treeHas(won["tree"], "DuobaoTurntableSystem"));
    EXPECT_FALSE(treeHas(won["tree"], "AccountDuoBaoGoOn")) << "a won game offers no continue";
    EXPECT_EQ(won["game"]["timeValue"], 60) << "the wheel sets up the next game's clock";

    // The prize is one of the gem or prop counts, raised.
    const char* prizes[] = {"UserStone", "BoomPropNum", "ChangeAllColorPropNum", "ChangeOneColorPropNum"};
    const auto& spun = run.dumps[1];
    // Counts the prizes that went up. With the check that none went down, a total of 1 means a
    // single kind was granted and the spin cost none of the four.
    int raised = 0;
    for (const char* key : prizes) {
        const int before = won["profile"][key].get<int>();
        const int after = spun["profile"][key].get<int>();
        EXPECT_GE(after, before) << key;
        if (after > before) ++raised;
    }
    EXPECT_EQ(raised, 1) << "one prize is granted";
    EXPECT_TRUE(treeHas(spun["tree"], "DuobaoTurntableSystem")) << "the wheel waits for the claim";

    const auto& claimed = run.dumps[2];
    EXPECT_EQ(claimed["scene"], "ChooseScene");
    // Compared with the values after the spin, so the claim must neither grant the prize a second
    // time nor lose it.
    for (const char* key : prizes) EXPECT_EQ(claimed["profile"][key], spun["profile"][key]) << key;
}

TEST(ShopPath, APurchaseRaisesTheGemsAndSurvivesACrashRightAfterIt) {
    auto run = runPath("shop_purchase");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_TRUE(treeHas(run.dumps[0]["tree"], "ShopLayer"));
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], 36);

    const auto& paid = run.dumps[1];
    // 36 seeded gems plus 30.
    EXPECT_EQ(paid["profile"]["UserStone"], 66) << "the smallest offer brings 30 gems";
    EXPECT_EQ(paid["game"]["money"], 66) << "the gem display follows";

    const auto& afterCrash = run.dumps[2];
    EXPECT_EQ(afterCrash["scene"], "ChooseScene");
    EXPECT_EQ(afterCrash["profile"]["UserStone"], 66) << "the purchase was flushed before the crash";
}

// The script's two success answers concern one order, so the gems must read 66 and not 96. The
// last dump repeats the check after the process has died with an order pending.
TEST(ShopPath, ADoubledAnswerGrantsOnceAndAnAnswerForADeadProcessNeverArrives) {
    auto run = runPath("shop_duplicate_answer");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], 66) << "30 gems once, for two success answers";
    bool ignored = false;
    // Searches inside each line, since the message may be surrounded by other text.
    for (const auto& line : run.dumps[0]["log"])
        ignored = ignored ||
                  line.get<std::string>().find("ignored: its goods are granted already") != std::string::npos;
    EXPECT_TRUE(ignored) << "the second answer is named in the log";
    EXPECT_EQ(run.dumps[1]["profile"]["UserStone"], 66) << "the dead process's order grants nothing later";
}

}  // namespace
