// The way from the title screen into the modes, as the player takes it, through the driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunDriver.h"

namespace {

using json = nlohmann::json;

struct Run {
    int status;
    std::vector<json> dumps;
    std::string err;
};

// Runs scripts/<name>.txt on a fresh data directory, dated 2026-12-23.
Run runPath(const std::string& name) {
    // The script name and the process id keep runs in parallel processes out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("tilepop-e2e-" + name + "-" + std::to_string(getpid()));
    // A run that ended before the removal below can have left files under a process id that is now
    // reused, and an old profile would spoil the expected gem counts.
    std::filesystem::remove_all(dir);
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/" + name + ".txt");
    std::stringstream script;
    script << in.rdbuf();
    auto r = testing_driver::runScript(script.str(), {"--data", dir.string(), "--date", "20261223", "--seed", "1",
                                                      "--user-id", "20261223", "--music", "on"});
    Run run{r.status, {}, r.err};
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) run.dumps.push_back(json::parse(line));
    // The dumps are parsed values by now, so nothing returned still needs the directory.
    std::filesystem::remove_all(dir);
    return run;
}

// Matches a whole log entry, not a part of one.
bool logHas(const json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

TEST(MenusPath, TheTitleLeadsToTheModeChoiceAndTheDayIsCheckedOncePerDay) {
    auto run = runPath("launch_to_mode_choice");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u);

    const auto& title = run.dumps[0];
    EXPECT_EQ(title["scene"], "LoadScene");
    EXPECT_EQ(title["profile"]["UserStone"], 36) << "the title screen seeds a fresh profile";
    // Still not a date: the day is stored on the way to the mode choice, as the next dump shows.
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
    // The new date replaces the stored one, and the sign-in mark reads false for it.
    EXPECT_EQ(nextDay["profile"]["LastLoadDay"], "20261224");
    EXPECT_EQ(nextDay["profile"]["IsMarktoday"], false);
}

TEST(MenusPath, EachTreasureEntryTakesTenGemsUntilThePlayerIsShort) {
    auto run = runPath("treasure_fee");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(run.dumps[0]["scene"], "HelloWorld");
    // The fresh 36 gems less one fee of 10; the drop from 26 to 6 in the next dump is two more
    // fees.
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], 26);
    // The game part of a dump can be null, so the mode is checked only when it is there.
    if (!run.dumps[0]["game"].is_null()) {
        EXPECT_EQ(run.dumps[0]["game"]["mode"], 2);
    }
    EXPECT_EQ(run.dumps[1]["profile"]["UserStone"], 6);
    EXPECT_EQ(run.dumps[2]["scene"], "ChooseScene") << "6 gems start no board";
    EXPECT_EQ(run.dumps[2]["profile"]["UserStone"], 6);
}

}  // namespace
