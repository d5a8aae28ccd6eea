// Purchases across the process's life, through the driver: an answer that arrives while the game is in
// the background, one that the store hands out only after a restart, and a kill at every write of a
// purchase, each followed by a launch that must grant every charged order exactly once.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunDriver.h"
#include "support/ScratchDir.h"

namespace {

using json = nlohmann::json;

constexpr int kStartGems = 36;
constexpr int kPackageGems = 30;  // product 5, the shop's first package

struct DriverRun {
    int status;
    std::vector<json> dumps;
    std::string err;
};

DriverRun runIn(const std::filesystem::path& dir, const std::string& script,
                std::vector<std::string> env = {}) {
    auto r = testing_driver::runScript(
        script, {"--data", dir.string(), "--date", "20261223", "--seed", "1", "--music", "on"},
        std::move(env));
    DriverRun run{r.status, {}, r.err};
    for (const auto& line : testing_driver::lines(r.out))
        if (!line.empty()) run.dumps.push_back(json::parse(line));
    return run;
}

// From the title to the open shop, the day's dialogs closed by a first launch before.
const std::string kToShop =
    "wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n"
    "tap-name Button_shop\nwait 1\n";

// The ledger's purchases of product code in a dump ("unfinished" or "history").
int ledgerCount(const json& dump, const char* part, int productCode) {
    int n = 0;
    for (const auto& entry : dump["orders"][part]) n += entry["product"] == productCode ? 1 : 0;
    return n;
}

TEST(Purchases, AnAnswerInTheBackgroundIsStoredBeforeAnyFrameRuns) {
    const stage::testing::ScratchDir scratch;
    const DriverRun run = runIn(
        scratch / "data", kToShop +
                              "pay success\npay-delay 0.5\ntap-name Button_2Y\nbackground\nwait 2\ndump\n"
                              "crash-restart\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    const json& away = run.dumps[0];
    EXPECT_EQ(away["profile"]["UserStone"], kStartGems + kPackageGems) << "granted with the frames stopped";
    EXPECT_EQ(ledgerCount(away, "unfinished", 5), 0) << "and acknowledged";
    EXPECT_EQ(ledgerCount(away, "history", 5), 1);
    EXPECT_EQ(run.dumps[1]["profile"]["UserStone"], kStartGems + kPackageGems) << "once, after the kill too";
}

TEST(Purchases, AChargeAnsweredOnlyAfterARestartIsGrantedOnceAtTheNextLaunch) {
    const stage::testing::ScratchDir scratch;
    const DriverRun run = runIn(scratch / "data", kToShop +
                                                      "pay after-restart\ntap-name Button_2Y\nwait 2\ndump\n"
                                                      "restart\nwait 1\ndump\nrestart\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], kStartGems) << "no answer in the process that paid";
    EXPECT_EQ(ledgerCount(run.dumps[0], "unfinished", 5), 1);
    EXPECT_EQ(run.dumps[0]["orders"]["open"].size(), 1u);
    EXPECT_EQ(run.dumps[1]["profile"]["UserStone"], kStartGems + kPackageGems);
    EXPECT_EQ(ledgerCount(run.dumps[1], "unfinished", 5), 0);
    EXPECT_EQ(ledgerCount(run.dumps[1], "history", 5), 1);
    EXPECT_EQ(run.dumps[2]["profile"]["UserStone"], kStartGems + kPackageGems) << "and never again";
}

TEST(Purchases, OrderIdsGoOnAcrossLaunches) {
    const stage::testing::ScratchDir scratch;
    const DriverRun run =
        runIn(scratch / "data", kToShop + "pay success\ntap-name Button_2Y\nwait 1\nrestart\nwait 1\n" +
                                    "tap-name Button_start\nwait 1\ntap-name Button_shop\nwait 1\n" +
                                    "tap-name Button_2Y\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    std::vector<std::string> references;
    for (const auto& entry : run.dumps[0]["orders"]["history"]) references.push_back(entry["reference"]);
    EXPECT_EQ(references, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(run.dumps[0]["profile"]["UserStone"], kStartGems + 2 * kPackageGems);
}

// A kill before each change to a file in turn, by the payment library's hook and by the engine's; then
// a launch without it. Whatever the kill left, the player has the goods of exactly the orders charged.
class KillAtEveryWrite : public testing::TestWithParam<const char*> {};

TEST_P(KillAtEveryWrite, TheNextLaunchGrantsEveryChargedOrderExactlyOnce) {
    const std::string buy = kToShop + "pay success\ntap-name Button_2Y\nwait 1\n";
    int kills = 0;
    for (int n = 1; n < 400; ++n) {
        const stage::testing::ScratchDir scratch;
        const auto dir = scratch / "data";
        const DriverRun killed = runIn(dir, buy, {std::string(GetParam()) + "=" + std::to_string(n)});
        if (killed.status == 0) break;
        ASSERT_EQ(killed.status, 128 + SIGKILL) << "change " << n << ": " << killed.err;
        ++kills;
        const DriverRun next = runIn(dir, "wait 1\ndump\nrestart\nwait 1\ndump\n");
        ASSERT_EQ(next.status, 0) << "change " << n << ": " << next.err;
        ASSERT_EQ(next.dumps.size(), 2u);
        for (const json& dump : next.dumps) {
            const int charged = ledgerCount(dump, "history", 5) + ledgerCount(dump, "unfinished", 5);
            EXPECT_LE(charged, 1) << "change " << n;
            EXPECT_EQ(ledgerCount(dump, "unfinished", 5), 0) << "change " << n << ": left unfinished";
            EXPECT_EQ(dump["profile"]["UserStone"], kStartGems + charged * kPackageGems) << "change " << n;
        }
    }
    RecordProperty("kills", kills);
}

INSTANTIATE_TEST_SUITE_P(Hooks, KillAtEveryWrite,
                         testing::Values("SFUNITY_KILL_AT_WRITE", "TILEPOP_KILL_AT_WRITE"));

}  // namespace
