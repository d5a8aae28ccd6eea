// The daily sign-in and the lucky wheel as the player meets them, through the driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunDriver.h"
#include "support/ScratchDir.h"

namespace {

using json = nlohmann::json;

// Runs scripts/daily_rewards.txt on a fresh data directory; returns the exit status and the dumps.
std::pair<int, std::vector<json>> runDailyRewards(std::string& err) {
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch / "data";
    // A script file that cannot be opened leaves the text empty and raises no error here, so the
    // caller's check on the number of dumps is what would expose it.
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/daily_rewards.txt");
    std::stringstream script;
    script << in.rdbuf();
    auto r = testing_driver::runScript(script.str(),
                                       {"--data", dir.string(), "--date", "20261223", "--seed", "1"});
    std::vector<json> dumps;
    // json::parse throws on a line that is not JSON, so anything else the driver printed to its
    // output would fail the test.
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) dumps.push_back(json::parse(line));
    err = r.err;
    return {r.status, dumps};
}

// Counts the nodes of class type in the tree.
int countType(const json& node, const std::string& type) {
    // The root itself counts. value() falls back to its default when the key is absent, but throws
    // if node is not an object.
    int n = node.value("type", "") == type ? 1 : 0;
    for (const auto& child : node.value("children", json::array())) n += countType(child, type);
    return n;
}

// Adds the gems and the three prop counts, so a test can tell that a prize arrived without knowing
// which of the four it was.
int goodsTotal(const json& profile) {
    return profile["UserStone"].get<int>() + profile["BoomPropNum"].get<int>() +
           profile["ChangeOneColorPropNum"].get<int>() + profile["ChangeAllColorPropNum"].get<int>();
}

TEST(DailyRewardsPath, SignInThenOneWheelSpinThenTheBigPackAndNoSecondSpinThatDay) {
    std::string err;
    auto [status, dumps] = runDailyRewards(err);
    ASSERT_EQ(status, 0) << err;
    // The checks below index dumps 0 to 5, so a short run has to stop here.
    ASSERT_EQ(dumps.size(), 6u);

    EXPECT_EQ(countType(dumps[0]["tree"], "MarkLayer"), 1);
    EXPECT_EQ(dumps[0]["profile"]["UserStone"], 36);

    const auto& wheel = dumps[1];
    EXPECT_EQ(countType(wheel["tree"], "MarkLayer"), 0);
    EXPECT_EQ(countType(wheel["tree"], "TurntableSystem"), 1);
    EXPECT_EQ(wheel["profile"]["UserStone"], 46) << "day one's 10 gems";
    EXPECT_EQ(wheel["profile"]["LeiJiDenglu"], 1);
    EXPECT_EQ(countType(wheel["tree"], "Gzi"), 12);

    const auto& stopped = dumps[2];
    EXPECT_EQ(stopped["profile"]["DaZhuanPanUseNum"], 1);
    EXPECT_GT(goodsTotal(stopped["profile"]), goodsTotal(wheel["profile"])) << "the prize is granted";

    const auto& pack = dumps[3];
    EXPECT_EQ(countType(pack["tree"], "TurntableSystem"), 0);
    EXPECT_EQ(countType(pack["tree"], "DaLibaoLayer"), 1);
    // Equal to the total when the wheel stopped: the prize was added by then, and reaching the
    // pack does not add it a second time.
    EXPECT_EQ(goodsTotal(pack["profile"]), goodsTotal(stopped["profile"])) << "claiming grants nothing more";

    const auto& again = dumps[4];
    // The panel is shown once more although today's mark is already set, so the mark alone does
    // not keep it closed.
    EXPECT_EQ(countType(again["tree"], "MarkLayer"), 1);
    EXPECT_EQ(again["profile"]["IsMarktoday"], true);

    const auto& left = dumps[5];
    EXPECT_EQ(countType(left["tree"], "MarkLayer"), 0);
    EXPECT_EQ(countType(left["tree"], "TurntableSystem"), 0);
    EXPECT_EQ(goodsTotal(left["profile"]), goodsTotal(pack["profile"]));
}

}  // namespace

TEST(DailyRewardsPath, OnlyADayLaterThanTheLastOneSeenOpensTheSignInAndTheWheelAgain) {
    // One data directory serves the whole script, so the last day seen survives each restart.
    const stage::testing::ScratchDir scratch;
    // The player's clock: the next day, set back, forward again, back a year, and the next real day.
    const std::pair<const char*, bool> days[] = {{"20261223", true},  {"20261224", true},
                                                 {"20261223", false}, {"20261224", false},
                                                 {"20251224", false}, {"20261225", true}};
    std::stringstream script;
    // Each entry sets the date before it restarts and dumps once, so dump i belongs to days[i].
    for (const auto& [day, opens] : days)
        script << "date " << day << "\nrestart\nwait 1\ntap-name Button_start\nwait 1\ndump\n";
    auto r = testing_driver::runScript(script.str(), {"--data", (scratch / "data"), "--date", "20261223"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> dumps;
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) dumps.push_back(json::parse(line));
    ASSERT_EQ(dumps.size(), std::size(days));
    for (size_t i = 0; i < dumps.size(); ++i) {
        EXPECT_EQ(countType(dumps[i]["tree"], "MarkLayer"), days[i].second ? 1 : 0) << days[i].first;
        // Only a later date moves the stored day: dumps 0 and 1 hold their own dates, 2 to 4 keep
        // 20261224 while the clock is earlier or equal, and 5 moves on to 20261225.
        EXPECT_EQ(dumps[i]["profile"]["LastLoadDay"], i < 2   ? days[i].first
                                                      : i < 5 ? "20261224"
                                                              : "20261225")
            << "the latest day seen, after " << days[i].first;
    }
}
