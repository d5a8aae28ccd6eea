// The board's screens, reached through the driver as a player reaches them and snapshotted with the
// software renderer: a classic board mid-level, a selection with its score, the colour picker at both
// edges, the end-bonus panel and a treasure board. The snapshots stay in <build>/screens/board-*.png.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DriverDump.h"
#include "ScreenPicture.h"
#include "support/ScratchDir.h"

namespace {

using nlohmann::json;

const std::vector<std::string> kOptions = {"--seed", "1", "--date", "20261223", "--user-id", "20261223"};

// Finds the first node of the dump's tree that matches.
const json* find(const json& node, const std::function<bool(const json&)>& match) {
    if (node.is_null()) return nullptr;
    if (match(node)) return &node;
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (const json* hit = find(child, match)) return hit;
        }
    }
    return nullptr;
}

const json* named(const json& tree, const std::string& name) {
    return find(tree, [&](const json& n) { return n.value("name", "") == name; });
}

// The blocks on the board: tag → (image, centre).
struct Block {
    std::string image;
    double x, y;
};
std::map<int, Block> blocksOf(const json& tree) {
    std::map<int, Block> blocks;
    std::function<void(const json&)> walk = [&](const json& n) {
        if (n.value("type", "") == "Pop") blocks[n["tag"]] = {n.value("image", ""), n["x"], n["y"]};
        if (n.contains("children")) {
            for (const auto& c : n["children"]) walk(c);
        }
    };
    walk(tree);
    return blocks;
}

// The largest group of side neighbours of one colour, or nothing when the board has no move.
std::vector<int> largestGroup(const std::map<int, Block>& blocks) {
    std::vector<int> best;
    std::map<int, bool> seen;
    for (const auto& [tag, b] : blocks) {
        if (seen[tag]) continue;
        std::vector<int> group{tag};
        seen[tag] = true;
        for (size_t i = 0; i < group.size(); ++i) {
            const int t = group[i];
            for (int n : {t + 100, t - 100, t + 1, t - 1}) {
                auto it = blocks.find(n);
                if (it != blocks.end() && !seen[n] && it->second.image == b.image) {
                    seen[n] = true;
                    group.push_back(n);
                }
            }
        }
        if (group.size() > best.size()) best = group;
    }
    if (best.size() < 2) best.clear();
    return best;
}

// One driver session on a fresh data folder, spoken to command by command.
class BoardScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = std::filesystem::path(TILEPOP_BINARY_DIR) / "screens";
        std::filesystem::create_directories(out_);
        data_ = scratch_ / "data";
        std::vector<std::string> args{"--data", data_.string()};
        args.insert(args.end(), kOptions.begin(), kOptions.end());
        args.push_back("-");
        driver_ = std::make_unique<testing_driver::DriverProcess>(args);
    }
    void TearDown() override { driver_->wait(); }

    void send(const std::string& commands) { driver_->write(commands); }

    json dump() { return testing_driver::dumpOf(*driver_); }

    // Writes the snapshot and checks it is a drawn 640 × 1136 picture; returns the dump after it.
    json snapshot(const std::string& name) {
        const std::string png = (out_ / ("board-" + name + ".png")).string();
        std::filesystem::remove(png);
        send("snapshot " + png + "\n");
        json d = dump();
        const Picture p = look(png);
        EXPECT_EQ(p.width, 640) << png;
        EXPECT_EQ(p.height, 1136) << png;
        EXPECT_GT(p.colours, 32u) << png << " looks blank";
        EXPECT_EQ(d.value("scene", ""), "HelloWorld");
        for (const auto& line : d["log"]) {
            const std::string l = line;
            EXPECT_FALSE(l.find("image") != std::string::npos &&
                         (l.find("not found") != std::string::npos || l.find("cannot") != std::string::npos))
                << l;
        }
        return d;
    }

    // Reaches the mode choice past the day's first visit, which opens the sign-in.
    void toModeChoice() {
        send("wait 1\ntap-name Button_start\nwait 1\nrestart\nwait 1\ntap-name Button_start\nwait 1\n");
    }

    void startClassic() {
        toModeChoice();
        send("tap-name Button_jdms\nwait 4\n");
    }

    void tapBlock(const Block& b) { send("tap " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n"); }

    // Plays the largest group until none is left; returns the number of moves.
    int playOut(int stopAfter = 1000) {
        int moves = 0;
        while (moves < stopAfter) {
            const auto blocks = blocksOf(dump()["tree"]);
            const auto group = largestGroup(blocks);
            if (group.empty()) break;
            tapBlock(blocks.at(group.front()));
            tapBlock(blocks.at(group.front()));
            send("wait " + std::to_string(0.05 * (group.size() + 3)) + "\n");
            ++moves;
        }
        return moves;
    }

    stage::testing::ScratchDir scratch_;
    std::filesystem::path out_, data_;
    std::unique_ptr<testing_driver::DriverProcess> driver_;
};

TEST_F(BoardScreens, AClassicBoardMidLevelAndASelectionWithItsScore) {
    startClassic();
    playOut(5);
    json d = snapshot("classic-mid-level");
    EXPECT_NE(named(d["tree"], "pause"), nullptr);
    EXPECT_LT(blocksOf(d["tree"]).size(), 100u);

    const auto blocks = blocksOf(d["tree"]);
    const auto group = largestGroup(blocks);
    ASSERT_FALSE(group.empty());
    tapBlock(blocks.at(group.front()));
    d = snapshot("selection");
    const json* caption = named(d["tree"], "oneClickScoreText");
    ASSERT_NE(caption, nullptr);
    EXPECT_GT((*caption)["x"].get<double>(), 0);
    EXPECT_LT((*caption)["x"].get<double>(), 640);
}

// The largest group of one block image, or nothing.
std::vector<int> largestGroupOf(const std::map<int, Block>& blocks, const std::string& image) {
    std::map<int, Block> same;
    for (const auto& [tag, b] : blocks)
        if (b.image == image) same[tag] = b;
    return largestGroup(same);
}

TEST_F(BoardScreens, TheSelectionReadsOnEveryColourAndItsScoreSitsOffTheBoard) {
    startClassic();
    const std::string before = (out_ / "board-selection-none.png").string();
    auto blocks = blocksOf(snapshot("selection-none")["tree"]);
    const std::pair<const char*, const char*> colours[] = {{"green", "pop/images/blank.png"},
                                                           {"blue", "pop/images/bluk.png"},
                                                           {"red", "pop/images/red.png"},
                                                           {"yellow", "pop/images/yellow.png"},
                                                           {"purple", "pop/images/zi.png"}};
    for (const auto& [name, image] : colours) {
        SCOPED_TRACE(name);
        // A tap on another colour's group moves the selection there; nothing is popped. A deal without
        // a pair of this colour is repainted (the board-recolour prop) until it has one.
        auto group = largestGroupOf(blocks, image);
        for (int repaint = 0; group.empty() && repaint < 4; ++repaint) {
            const json d = dump();
            const json* prop = find(d["tree"], [](const json& n) { return n.value("tag", 0) == 5003; });
            ASSERT_NE(prop, nullptr);
            send("tap " + std::to_string((*prop)["x"].get<double>()) + " " +
                 std::to_string((*prop)["y"].get<double>()) + "\nwait 2\n");
            blocks = blocksOf(snapshot("selection-none")["tree"]);
            group = largestGroupOf(blocks, image);
        }
        ASSERT_FALSE(group.empty()) << "no group of this colour";
        tapBlock(blocks.at(group.front()));
        const std::string after = (out_ / ("board-selection-" + std::string(name) + ".png")).string();
        const json d = snapshot(std::string("selection-") + name);
        for (const char* shape : {"540x1170", "1280x720"}) {
            send("screen " + std::string(shape) + "\nframes 1\nsnapshot " +
                 (out_ / ("board-selection-" + std::string(name) + "-" + shape + ".png")).string() +
                 "\nscreen 640x1136\nframes 1\n");
        }
        // The rim of every selected block stands out from the block as it was.
        for (int tag : group) {
            const Block& b = blocks.at(tag);
            const PixelBox box{static_cast<int>(b.x - 29.5), static_cast<int>(1136 - b.y - 29.5), 59, 59};
            EXPECT_GT(ringDifference(before, after, box, 8), 45) << "block " << tag;
        }
        // The group's pill and its digits lie in the band above the board's frame (y 846 up).
        const json* pill = named(d["tree"], "oneClickScoreText");
        ASSERT_NE(pill, nullptr);
        EXPECT_GE((*pill)["y"].get<double>() - (*pill)["h"].get<double>() / 2, 846);
        const json* digit = find(d["tree"], [](const json& n) {
            const int t = n.value("tag", 0);
            return t > 500000 && t <= 500019;
        });
        ASSERT_NE(digit, nullptr);
        EXPECT_GE((*digit)["y"].get<double>() - (*digit)["h"].get<double>() / 2, 846);
    }
}

TEST_F(BoardScreens, TheColourPickerStaysOnScreenAtBothEdges) {
    startClassic();
    const auto blocks = blocksOf(dump()["tree"]);
    for (int column : {1, 10}) {
        SCOPED_TRACE(column);
        const json buttonDump = dump();
        const json* button =
            find(buttonDump["tree"], [](const json& n) { return n.value("tag", 0) == 5002; });
        ASSERT_NE(button, nullptr);
        send("wait 0.5\ntap " + std::to_string((*button)["x"].get<double>()) + " " +
             std::to_string((*button)["y"].get<double>()) + "\n");
        tapBlock(blocks.at(800 + column));
        json d = snapshot(column == 1 ? "picker-left" : "picker-right");
        const json* panel = named(d["tree"], "changeSelect");
        ASSERT_NE(panel, nullptr);
        const double x = (*panel)["x"], w = (*panel)["w"];
        EXPECT_GE(x - w / 2, 0);
        EXPECT_LE(x + w / 2, d["visible"][0].get<double>());
        send("wait 0.5\ntap 320 1130\nwait 0.1\n");  // any touch closes it, once the picker has settled
        EXPECT_EQ(named(dump()["tree"], "changeSelect"), nullptr);
    }
}

TEST_F(BoardScreens, TheEndBonusPanelAfterTheLastMove) {
    startClassic();
    ASSERT_GT(playOut(), 0);
    send("wait 0.2\n");
    json d = snapshot("end-bonus");
    EXPECT_NE(named(d["tree"], "lastText"), nullptr);
    EXPECT_NE(named(d["tree"], "awardText"), nullptr);
}

TEST_F(BoardScreens, ATreasureBoard) {
    toModeChoice();
    send("tap-name Button_dbms\nwait 2\n");
    json d = snapshot("treasure");
    EXPECT_EQ(blocksOf(d["tree"]).size(), 100u);
    EXPECT_NE(
        find(d["tree"], [](const json& n) { return n.value("image", "") == "pop/images/time_text.png"; }),
        nullptr);
}

}  // namespace
