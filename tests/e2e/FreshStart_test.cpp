// What a relaunch keeps and what it forgets, through the driver: the classic best survives going to
// the background and being killed there; nothing of the last game's clock survives a relaunch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DriverDump.h"
#include "support/ScratchDir.h"

namespace {

using json = nlohmann::json;

// One driver session on a fresh data folder, spoken to command by command.
class FreshStart : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = scratch_ / "data";
        driver_ = std::make_unique<testing_driver::DriverProcess>(std::vector<std::string>{
            "--data", data_.string(), "--seed", "1", "--date", "20261223", "--user-id", "20261223", "-"});
    }
    void TearDown() override {
        driver_->closeInput();
        EXPECT_EQ(driver_->wait(), 0) << driver_->errors();
    }

    void send(const std::string& commands) { driver_->write(commands); }

    json dump() { return testing_driver::dumpOf(*driver_); }

    // Reaches the mode choice past the day's first visit, which opens the sign-in.
    void toModeChoice() {
        send("wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n");
    }

    // Pops the first group of two or more blocks found on the board; false when there is none.
    bool popAGroup() {
        const json game = dump()["game"];
        std::map<int, int> colour;
        for (const auto& b : game["blocks"]) colour[b[0].get<int>()] = b[1].get<int>();
        for (const auto& [tag, c] : colour) {
            for (int next : {tag + 1, tag + 100}) {
                auto it = colour.find(next);
                if (it == colour.end() || it->second != c) continue;
                const double x =
                    game["startPoint"][0].get<double>() + (tag % 100) * (game["w"].get<int>() + 1);
                const double y =
                    game["startPoint"][1].get<double>() + (tag / 100) * (game["h"].get<int>() + 1);
                const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
                send("tap " + at + "wait 0.1\ntap " + at + "wait 6\n");
                return true;
            }
        }
        return false;
    }

    // Runs five frames at a time from now until the treasure clock first reads 59; returns the
    // frames that took (to within five), or -1 when it never does.
    int framesToTheFirstTreasureSecond() {
        for (int frames = 5; frames <= 300; frames += 5) {
            send("frames 5\n");
            if (dump()["game"]["timeValue"] == 59) return frames;
        }
        return -1;
    }

    stage::testing::ScratchDir scratch_;
    std::filesystem::path data_;
    std::unique_ptr<testing_driver::DriverProcess> driver_;
};

TEST_F(FreshStart, TheClassicBestSurvivesAKillInTheBackground) {
    toModeChoice();
    send("tap-name Button_jdms\nwait 4\n");
    for (int move = 0; move < 3; ++move) ASSERT_TRUE(popAGroup());
    const json before = dump();
    const int score = before["game"]["score"];
    ASSERT_GT(score, 0);
    EXPECT_FALSE(before["game"]["isDie"].get<bool>())
        << "the level ended: the verdict stores the best anyway";

    send("background\ncrash-restart\n");
    EXPECT_EQ(dump()["profile"]["PT_MAX_score"], score);
}

TEST_F(FreshStart, TheFirstTreasureSecondLastsAsLongAfterARelaunchAsInANewProcess) {
    toModeChoice();
    send("tap-name Button_dbms\n");
    const int fresh = framesToTheFirstTreasureSecond();
    ASSERT_GT(fresh, 0);
    // The board's step counter is part way into the next second when the game ends each time.
    for (const char* relaunch : {"restart", "crash-restart"}) {
        SCOPED_TRACE(relaunch);
        send(std::string("frames 31\n") + relaunch +
             "\nwait 1\ntap-name Button_start\nwait 1\ntap-name Button_dbms\n");
        EXPECT_EQ(framesToTheFirstTreasureSecond(), fresh);
    }
}

}  // namespace
