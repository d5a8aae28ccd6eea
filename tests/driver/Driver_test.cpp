// The driver as a program: exit statuses, line numbers, dumps, standard input and restarts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "RunDriver.h"
#include "support/ScratchDir.h"

using nlohmann::json;
using testing_driver::DriverProcess;
using testing_driver::lines;
using testing_driver::runScript;

namespace {

// Makes the folder name inside scratch and returns its path.
std::filesystem::path folder(const stage::testing::ScratchDir& scratch, const std::string& name) {
    // The ScratchDir has to outlive any use of the returned path, since the folder lies inside it;
    // create_directories also makes missing parents and accepts a folder that is already there.
    std::filesystem::path dir = scratch / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// Turns a run's standard output into one JSON value per line. json::parse throws on a line that is
// not JSON, so a script whose output goes through here may print nothing but dumps.
std::vector<json> dumps(const std::string& out) {
    std::vector<json> out_;
    for (const auto& line : lines(out)) out_.push_back(json::parse(line));
    return out_;
}

}  // namespace

TEST(Driver, StopsAtABadLineWithItsNumberAndStatusTwo) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"frames 1\nfly 3\n", 2},
        {"wait 1.5s\n", 1},
        {"\n# set-up\ntap 10\n", 3},
        {"frames -3\n", 1},
        {"pay maybe\n", 1},
        {"date 20230230\n", 1},
        {"tap-name NoSuchNode\n", 1},
        {"dump\ndump\nkey\n", 3},
        {"frames 2\nsnapshot /nonexistent-dir/x.png\n", 2},
    };
    for (const Case& c : cases) {
        auto r = runScript(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.script << " -> " << r.err;
    }
}

TEST(Driver, PrintsItsHelpOrRefusesABadCommandLineWithTheReason) {
    DriverProcess help({"--help"});
    EXPECT_EQ(help.wait(), 0);
    // output() and errors() return only what has been read so far, so wait(), which drains both
    // pipes, has to come first.
    EXPECT_NE(help.output().find("--screen"), std::string::npos) << help.output();
    EXPECT_EQ(help.errors(), "");

    // A refused option shares status 2 with a bad script line, and its reason goes to standard
    // error alone, so a reader of dumps never meets it.
    DriverProcess bad({"--music", "loud", "-"});
    EXPECT_EQ(bad.wait(), 2);
    EXPECT_EQ(bad.output(), "");
    EXPECT_NE(bad.errors().find("tilepop-driver: --music: want on or off, not \"loud\""), std::string::npos)
        << bad.errors();
}

TEST(Driver, PlaysThePackTilepopAssetsNames) {
    const stage::testing::ScratchDir scratch;
    const auto empty = folder(scratch, "empty-pack");
    // A game that cannot start gives status 1, which keeps it apart from the 2 of a bad line or
    // option.
    auto r = runScript("dump\n", {}, {"TILEPOP_ASSETS=" + empty.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("the game did not start"), std::string::npos) << r.err;
    // The same variable now names the build's own assets folder, which shows that the failure
    // above came from the empty folder and not from setting the variable.
    r = runScript("dump\n", {}, {std::string("TILEPOP_ASSETS=") + TILEPOP_BINARY_DIR + "/assets"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Driver, RunsTheLinesBeforeABadOne) {
    auto r = runScript("frames 2\ndump\nbogus\ndump\n");
    EXPECT_EQ(r.status, 2);
    // Of the two dumps only the one before "bogus" is printed: the run ends at the bad line
    // instead of skipping it. The size is asserted because d[0] would be out of range on an empty
    // list.
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["frame"], 2);
}

TEST(Driver, ExitsZeroAtTheEndOfTheScript) {
    auto r = runScript("# nothing but a comment\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(Driver, DumpsEveryFieldOnOneLine) {
    auto r = runScript("wait 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    for (const char* key : {"frame", "time", "timeScale", "visible", "viewport", "scene", "game", "profile",
                            "files", "tree", "sounds", "music", "log"})
        EXPECT_TRUE(d[0].contains(key)) << key;
    // A frame lasts 1/60 s, so "wait 1" runs 60 of them. The time gets a tolerance because a
    // double reached over 60 frames need not be exactly 1.0.
    EXPECT_EQ(d[0]["frame"], 60);
    EXPECT_NEAR(d[0]["time"].get<double>(), 1.0, 1e-9);
    // Without --screen the viewport is as large as the visible design and starts at 0, 0, so there
    // are no bands.
    EXPECT_EQ(d[0]["visible"], json::array({640, 1136}));
    EXPECT_EQ(d[0]["viewport"], json::array({0, 0, 640, 1136}));
    EXPECT_TRUE(d[0]["files"].contains("popData.plist"));
    EXPECT_TRUE(d[0]["files"].contains("musicComplte.plist"));
    EXPECT_TRUE(d[0]["tree"].contains("children"));
    EXPECT_TRUE(d[0]["music"].contains("playing"));
}

TEST(Driver, GivesTheSameDumpsForTheSameScriptAndSeed) {
    const stage::testing::ScratchDir scratch;
    const std::string script = "frames 30\ndump\ntap 320 568\nwait 2\ndump\nrestart\nwait 0.5\ndump\n";
    std::vector<std::string> outs;
    for (int run = 0; run < 2; ++run) {
        // Each run gets a data folder of its own; with a shared one the second run would start
        // from what the first had stored, and its dumps could differ for that reason alone.
        auto dir = folder(scratch, "same-seed-" + std::to_string(run));
        auto r = runScript(script, {"--data", dir.string(), "--seed", "7", "--user-id", "12345678"});
        ASSERT_EQ(r.status, 0) << r.err;
        outs.push_back(r.out);
    }
    // Two runs that printed nothing would also be equal, so the three dumps are counted first. The
    // comparison after it is on the raw text, which makes key order and number format part of the
    // promise.
    EXPECT_EQ(dumps(outs[0]).size(), 3u);
    EXPECT_EQ(outs[0], outs[1]);
}

TEST(Driver, AnswersStandardInputLineByLineAsLinesArrive) {
    DriverProcess p({"-"});
    p.write("frames 3\ndump\n");
    // Input is still open here. A driver that collected its whole script before acting would print
    // nothing yet, and readLine would give up with an empty string after its 30 s.
    std::string first = p.readLine();
    ASSERT_FALSE(first.empty()) << "no dump before the input ended";
    EXPECT_EQ(json::parse(first)["frame"], 3);
    p.write("frames 2\ndump\n");
    std::string second = p.readLine();
    ASSERT_FALSE(second.empty());
    // The frame count runs on between writes: 3 + 2 = 5.
    EXPECT_EQ(json::parse(second)["frame"], 5);
    // wait() closes the driver's input, which is how this script ends; an end of input without a
    // bad line is status 0.
    EXPECT_EQ(p.wait(), 0) << p.errors();
}

TEST(Driver, StartsAgainAfterARestartOrACrashAndKeepsCountingLines) {
    const stage::testing::ScratchDir scratch;
    for (const char* how : {"restart", "crash-restart"}) {
        // The script's own settings go along, whatever they are.
        const std::string script = std::string("pay after-restart\npay-delay 0.5\nframes 5\ndump\n") + how +
                                   "\ndump\nframes 1\nbogus\n";
        // Both from standard input and from a file.
        auto file = folder(scratch, std::string("restart-") + how) / "script.txt";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before a driver opens it.
        std::ofstream(file) << script;
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            testing_driver::Result r;
            if (fromFile) {
                DriverProcess p({file.string()});
                int status = p.wait();
                r = {status, p.output(), p.errors()};
            } else {
                r = runScript(script);
            }
            EXPECT_EQ(r.status, 2) << how << " " << r.err;
            EXPECT_NE(r.err.find("line 8:"), std::string::npos) << how << " " << r.err;
            auto d = dumps(r.out);
            ASSERT_EQ(d.size(), 2u) << how;
            EXPECT_EQ(d[0]["frame"], 5);
            // Unlike the line number, the frame count starts over with the new launch.
            EXPECT_EQ(d[1]["frame"], 0) << how;
            // The same data: what the game stored before is there after.
            EXPECT_FALSE(d[0]["profile"].empty());
            EXPECT_EQ(d[1]["profile"], d[0]["profile"]) << how;
        }
    }
}

TEST(Driver, StopsTheFrameLoopInTheBackground) {
    // Frames asked for in the background are dropped, not saved up: the count stays 0 after the
    // first five and is 5, not 10, after the second five.
    auto r = runScript("background\nframes 5\ndump\nforeground\nframes 5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["frame"], 0);
    EXPECT_EQ(d[1]["frame"], 5);
}

TEST(Driver, AScreenOfAnotherShapeShowsTheWholeDesignInItsViewport) {
    struct Case {
        const char* screen;
        // The viewport is x, y, width, height in pixels. The design of 640x1136 is scaled by the
        // smaller ratio and centred. For 540x1170 that is 540/640 = 0.84375, giving a height of
        // 958.5, rounded to 959, and bands of 105. For 1280x720 it is 720/1136, giving a width of
        // 405.6, rounded to 406, and bands of (1280 - 406) / 2 = 437.
        json viewport;
    } cases[] = {{"540x1170", json::array({0, 105, 540, 959})},
                 {"1280x720", json::array({437, 0, 406, 720})}};
    for (const Case& c : cases) {
        auto r = runScript("wait 1\ndump\n", {"--screen", c.screen});
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = dumps(r.out);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]["visible"], json::array({640, 1136})) << c.screen;
        EXPECT_EQ(d[0]["viewport"], c.viewport) << c.screen;
    }
}

TEST(Driver, AScreenTurnedMidRunKeepsTheDesignAndTapsInItsBandsReachNothing) {
    // The title's start button is at design (320, 420): pixel (640, 454) of a landscape frame whose
    // bands are 437 pixels wide. A tap level with it in a band does nothing; on it, it starts.
    auto r = runScript(
        "wait 1\nscreen 1280x720\nframes 1\ndump\ntap-pixel 100 454\nwait 1\ndump\n"
        "tap-pixel 640 454\nwait 1\ndump\nrestart\nwait 1\ndump\n",
        {"--screen", "540x1170"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["viewport"], json::array({437, 0, 406, 720}));
    EXPECT_EQ(d[0]["visible"], json::array({640, 1136}));
    // Pixel x 100 is left of 437, so this tap fell in the band and the title is still showing. The
    // later tap works because design y counts up from the bottom while pixel y counts down from
    // the top: 720 - 420 * 720 / 1136 is about 454.
    EXPECT_EQ(d[1]["scene"], "LoadScene");
    EXPECT_EQ(d[2]["scene"], "ChooseScene");
    EXPECT_EQ(d[3]["viewport"], json::array({437, 0, 406, 720}));  // a relaunch keeps the screen
}

TEST(Driver, TheLanguageFollowsThePhoneUntilThePlayerSwitchesItAndThenSurvivesEveryRelaunch) {
    // The mode choice after the first start: the sign-in, the wheel and the big pack closed.
    auto r = runScript(
        "wait 1\ndump\ntap-name Button_start\nwait 1\ntap-name Button_close\nwait 1\n"
        "tap-name Button_close\nwait 1\ntap-name Button_close\nwait 1\ndump\n"
        "tap-name Button_lang\ndump\nrestart\nwait 1\ndump\ncrash-restart\nwait 1\ndump\n",
        {"--lang", "zh-CN"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 5u);
    // The five dumps are, in order: the title, the mode choice, right after the language button,
    // after the restart, and after the crash-restart.
    EXPECT_EQ(d[0]["language"], "zh-CN");
    EXPECT_FALSE(d[0]["profile"].contains("Language")) << "the phone's language is not a choice to keep";
    ASSERT_EQ(d[1]["scene"], "ChooseScene");
    EXPECT_EQ(d[2]["language"], "en");
    EXPECT_EQ(d[2]["profile"]["Language"], "en");
    // The run was given zh-CN as the phone's language, so "en" after a relaunch has to come from
    // the choice stored in the profile.
    EXPECT_EQ(d[3]["language"], "en") << "restart";
    EXPECT_EQ(d[4]["language"], "en") << "crash-restart";
}

TEST(Driver, WritesASnapshotAsPng) {
    const stage::testing::ScratchDir scratch;
    auto file = folder(scratch, "snapshot") / "frame.png";
    auto r = runScript("frames 1\nsnapshot " + file.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    // The zeroed buffer makes a missing or short file fail the comparison. A PNG file begins with
    // an 8-byte signature whose bytes 1 to 3 are the letters "PNG"; byte 0 is not a letter and is
    // left out.
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

// The frame after a purchase at which its gems land, with one dump a frame: the same in file mode and
// for a reader that stalls in real time for longer than the answer's delay.
TEST(Driver, APaymentAnswerLandsOnItsDueFrameHoweverSlowlyTheScriptArrives) {
    const stage::testing::ScratchDir scratch;
    const std::string toShop =
        "wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n"
        "tap-name Button_shop\nwait 1\npay-delay 0.2\ntap-name Button_2Y\n";
    std::string perFrame;
    // This script's only dumps are these, one after each frame, so a dump's index tells how many
    // frames have passed since the purchase tap.
    for (int i = 0; i < 20; ++i) perFrame += "frames 1\ndump\n";
    // Returns the first frame, counted from 1, whose dump shows the gems granted: index 11 means
    // frame 12. It gives -1 when they never arrive, which the lower bound at the end rejects.
    auto landing = [](const std::vector<json>& ds) {
        for (size_t i = 0; i < ds.size(); ++i)
            if (ds[i]["profile"]["UserStone"] == 66) return static_cast<int>(i) + 1;
        return -1;
    };
    // Both runs share seed, user and date, so the way the script arrives is the only intended
    // difference between them.
    const std::vector<std::string> common{"--seed", "3", "--user-id", "12345678", "--date", "20261224"};

    auto fileDir = folder(scratch, "due-frame-file");
    std::ofstream(fileDir / "script.txt") << toShop << perFrame;
    std::vector<std::string> args{"--data", (fileDir / "data").string()};
    args.insert(args.end(), common.begin(), common.end());
    args.push_back((fileDir / "script.txt").string());
    DriverProcess file(args);
    ASSERT_EQ(file.wait(), 0) << file.errors();
    const int inFile = landing(dumps(file.output()));

    auto slowDir = folder(scratch, "due-frame-slow");
    // A fresh data folder again: with the first run's folder the gems bought there would already
    // be in the profile.
    std::vector<std::string> slowArgs{"--data", (slowDir / "data").string()};
    slowArgs.insert(slowArgs.end(), common.begin(), common.end());
    slowArgs.push_back("-");
    DriverProcess slow(slowArgs);
    slow.write(toShop);
    // Far longer than the delay: a driver that let answers in by the clock would grant at once.
    usleep(800 * 1000);
    for (int i = 0; i < 20; ++i) {
        slow.write("frames 1\ndump\n");
        // Pauses after rounds 0, 5, 10 and 15 add 0.4 s of real time while the 20 frames cover
        // only a third of a second of game time.
        if (i % 5 == 0) usleep(100 * 1000);
    }
    ASSERT_EQ(slow.wait(), 0) << slow.errors();
    const int whenSlow = landing(dumps(slow.output()));

    // At 60 frames a second 0.2 s is 12 frames; one more is allowed for the frame on which the
    // answer is taken in. The slow run must then match the exact number, not just the range.
    EXPECT_GE(inFile, 12) << "0.2 s is 12 frames";
    EXPECT_LE(inFile, 13);
    EXPECT_EQ(whenSlow, inFile);
}
