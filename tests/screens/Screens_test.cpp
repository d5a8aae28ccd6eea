// Each screen and dialog the game has, reached as a player reaches it, snapshotted with the software
// renderer on the design's own 640 × 1136 screen and on a tall phone, a 4:3 tablet and a landscape
// window. A screen passes when no image failed to load and, on every shape, its picture is drawn
// (not blank), the bands beside it are filled, every button lies inside the picture and the board's
// blocks lie on their frame; a dialog must close when its close button is tapped where the screen
// shows it. The snapshots stay in <build>/screens/ to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RunDriver.h"
#include "ScreenPicture.h"
#include "support/ScratchDir.h"

namespace {

using nlohmann::json;

struct Screen {
    const char* name;
    std::vector<std::string> paths;  // tests/e2e/scripts/<path>.txt run first, in order
    const char* script;              // then these lines, from a fresh install unless a profile is given
    std::optional<std::map<std::string, int>> profile;  // a returning player's counts; none: a fresh install
    const char* scene;                                  // the running scene's content there
    const char* dialog;                                 // a node type that must be on the scene ("" for none)
    bool closes = true;                                 // the dialog's close button closes it
};

// The first start, the sign-in left by a relaunch: the mode choice with no dialog open.
#define START "wait 1\ntap-name Button_start\nwait 1\n"
#define CLASSIC START "tap-name Button_jdms\nwait 3\n"
#define TREASURE START "tap-name Button_dbms\nwait 3\n"
// A returning player who signed in today, with a fresh install's counts but for these.
std::optional<std::map<std::string, int>> returning(std::map<std::string, int> counts = {}) {
    return counts;
}
const auto kReturning = returning();

// The ways to every screen and dialog, as a player reaches them.
const Screen kScreens[] = {
    {"title", {}, "wait 1\n", {}, "LoadScene", ""},
    {"sign-in", {}, START, {}, "ChooseScene", "MarkLayer"},
    {"daily-wheel", {}, START "tap-name Button_close\nwait 1\n", {}, "ChooseScene", "TurntableSystem"},
    {"daily-wheel-spinning",
     {},
     START "tap-name Button_close\nwait 1\ntap-name Toggle_spin\nwait 1.5\n",
     {},
     "ChooseScene",
     "TurntableSystem"},
    {"daily-wheel-result",
     {},
     START "tap-name Button_close\nwait 1\ntap-name Toggle_spin\nwait 12\n",
     {},
     "ChooseScene",
     "TurntableSystem"},
    {"big-pack",
     {},
     START "tap-name Button_close\nwait 1\ntap-name Button_close\nwait 1\n",
     {},
     "ChooseScene",
     "DaLibaoLayer"},
    {"mode-choice", {}, START, kReturning, "ChooseScene", ""},
    {"mode-choice-continue", {}, CLASSIC "background\ncrash-restart\n" START, kReturning, "ChooseScene", ""},
    {"shop", {}, START "tap-name Button_shop\nwait 1\n", kReturning, "ChooseScene", "ShopLayer"},
    {"shop-from-gem-panel",
     {},
     START "tap-name Button_addGems\nwait 1\n",
     kReturning,
     "ChooseScene",
     "ShopLayer"},
    {"first-purchase-pack",
     {},
     START "tap-name Button_LBshouchong\nwait 1\n",
     kReturning,
     "ChooseScene",
     "ShouChongLibaoLayer"},
    {"newcomer-pack",
     {},
     START "tap-name Button_LBxinshou\nwait 1\n",
     kReturning,
     "ChooseScene",
     "XinShouLiBaoLayer"},
    {"value-pack", {}, START "key back\nwait 1\n", kReturning, "ChooseScene", "ChaoZhiLibaoLayer"},
    {"treasure-fee-pack",
     {},
     START "tap-name Button_dbms\nwait 1\n",
     returning({{"UserStone", 6}}),
     "ChooseScene",
     "ChooseceneXSLB"},
    {"board-limited-pack",
     {},
     CLASSIC "tap 467 1100\nwait 1\n",
     kReturning,
     "HelloWorld",
     "XianShiLibaoLayer"},
    {"classic-board", {}, CLASSIC, kReturning, "HelloWorld", ""},
    {"board-shop", {}, CLASSIC "tap 555 1105\nwait 1\n", kReturning, "HelloWorld", "ShopLayer"},
    {"treasure-board", {}, TREASURE "wait 5\n", kReturning, "HelloWorld", ""},
    {"pause", {}, CLASSIC "tap-name pause\nwait 1\n", kReturning, "HelloWorld", "StopLayer"},
    {"level-cleared-banner", {"classic_level_one"}, "wait 3\n", {}, "HelloWorld", ""},
    {"level-missed-banner",
     {"classic_level_one", "classic_level_two_failed"},
     "wait 2\n",
     {},
     "HelloWorld",
     ""},
    {"level-passed-pack", {"classic_level_one"}, "wait 8\n", {}, "HelloWorld", "XianShiLibaoLayer"},
    {"card-flip",
     {"classic_level_one", "classic_level_two_passed"},
     "wait 8\n",
     {},
     "HelloWorld",
     "AccountCommonOuShu"},
    {"card-flip-turned",
     {"classic_level_one", "classic_level_two_passed"},
     "wait 8\ntap-name Button_fyz\nwait 2\n",
     {},
     "HelloWorld",
     "AccountCommonOuShu"},
    {"classic-continue",
     {"classic_level_one", "classic_level_two_failed"},
     "wait 8\n",
     {},
     "HelloWorld",
     "AccountCommonGoOn"},
    {"classic-continue-short-pack",
     {"classic_level_one", "classic_level_two_failed"},
     "wait 8\ntap-name Button_jx\nwait 1\n",
     returning({{"UserStone", 0}}),
     "HelloWorld",
     "AccountCommonGoOnXSLB"},
    {"classic-failure",
     {"classic_level_one", "classic_level_two_failed"},
     "wait 8\ntap-name Button_close\nwait 1\n",
     {},
     "HelloWorld",
     "AccountCommonFail"},
    {"treasure-continue", {}, TREASURE "wait 62\n", kReturning, "HelloWorld", "AccountDuoBaoGoOn"},
    {"treasure-won", {"treasure_won"}, "", {}, "HelloWorld", "TreasureWinLayer", false},
    {"treasure-wheel", {"treasure_won", "treasure_wheel"}, "", {}, "HelloWorld", "DuobaoTurntableSystem"},
    {"treasure-failure",
     {},
     TREASURE "wait 62\ntap-name Button_close\nwait 1\n",
     kReturning,
     "HelloWorld",
     "AccountDuoBaoFail"},
};

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

bool hasType(const json& node, const std::string& type) {
    if (node.is_null()) return false;
    if (node["type"] == type) return true;
    for (const auto& child : node["children"])
        if (hasType(child, type)) return true;
    return false;
}

// A line of the engine log that says an image could not be had.
bool isImageFailure(const std::string& line) {
    if (line.find("image") == std::string::npos) return false;
    for (const char* what : {"not found", "cannot", "missing"})
        if (line.find(what) != std::string::npos) return true;
    return false;
}

// Writes the settings store of a player who already signed in on the driver's date.
void writeProfile(const std::filesystem::path& data, const std::map<std::string, int>& counts) {
    std::map<std::string, int> values{
        {"BoomPropNum", 3},      {"ChangeAllColorPropNum", 3}, {"ChangeOneColorPropNum", 3},
        {"DaZhuanPanUseNum", 0}, {"LeiJiDenglu", 1},           {"PT_MAX_score", 0},
        {"UserStone", 36}};
    for (const auto& [key, value] : counts) values[key] = value;
    std::ofstream out(data / "UserDefault.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values)
        out << "<key>" << key << "</key><integer>" << value << "</integer>\n";
    for (const char* key : {"IsBuyChaozi", "IsBuyShouChong", "IsBuyXinshou"})
        out << "<key>" << key << "</key><false />\n";
    out << "<key>IsMarktoday</key><true />\n<key>LastLoadDay</key><string>20261223</string>\n";
    out << "</dict>\n</plist>\n";
}

std::string readPath(const std::string& name) {
    std::ifstream in(std::string(TILEPOP_SOURCE_DIR) + "/tests/e2e/scripts/" + name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Screens : public ::testing::TestWithParam<Screen> {};

// The device frames every screen is looked at on: the design's own, a 9:19.5 phone, a 4:3 tablet and
// a 16:9 landscape window.
const char* const kShapes[] = {"640x1136", "540x1170", "768x1024", "1280x720"};

bool isButton(const json& node) {
    const std::string type = node.value("type", "");
    return type.find("Button") != std::string::npos || type.rfind("MenuItem", 0) == 0;
}

// Calls fn(node) for every node shown with all its ancestors.
void forEachShown(const json& node, const std::function<void(const json&)>& fn) {
    if (node.is_null() || !node.value("visible", false)) return;
    fn(node);
    for (const auto& child : node["children"]) forEachShown(child, fn);
}

// Returns the topmost shown node named `name` inside the topmost node of type `type`.
const json* topmostIn(const json& tree, const std::string& type, const std::string& name) {
    const json* dialog = nullptr;
    forEachShown(tree, [&](const json& n) {
        if (n["type"] == type) dialog = &n;
    });
    const json* hit = nullptr;
    if (dialog)
        forEachShown(*dialog, [&](const json& n) {
            if (n["name"] == name) hit = &n;
        });
    return hit;
}

size_t countType(const json& node, const std::string& type) {
    if (node.is_null()) return 0;
    size_t n = node["type"] == type ? 1 : 0;
    for (const auto& child : node["children"]) n += countType(child, type);
    return n;
}

// The frame pixel (from the top-left corner) that shows design point (x, y), by the dump's viewport.
std::pair<double, double> toPixel(const json& dump, double x, double y) {
    const auto& v = dump["viewport"];
    const double sx = v[2].get<double>() / 640, sy = v[3].get<double>() / 1136;
    return {v[0].get<double>() + x * sx, v[1].get<double>() + v[3].get<double>() - y * sy};
}

// The bands of the frame that the viewport leaves: above and below, or beside.
std::vector<PixelBox> bandsOf(const json& dump, int frameW, int frameH) {
    const auto& v = dump["viewport"];
    const int x = v[0], y = v[1], w = v[2], h = v[3];
    std::vector<PixelBox> bands;
    if (x > 0) bands.push_back({0, 0, x, frameH});
    if (x + w < frameW) bands.push_back({x + w, 0, frameW - x - w, frameH});
    if (y > 0) bands.push_back({0, 0, frameW, y});
    if (y + h < frameH) bands.push_back({0, y + h, frameW, frameH - y - h});
    return bands;
}

// The mean light of the backdrop the bands show.
double backdropLight() {
    static const double light = look(std::string(TILEPOP_BINARY_DIR) + "/assets/ui/backdrop.png").meanLight;
    return light;
}

// Checks one shape's snapshot and dump as a player would look at them; a dialog dims the bands too.
void checkShape(const std::string& shape, const std::string& png, const json& dump, bool dialog) {
    SCOPED_TRACE(shape);
    const auto by = shape.find('x');
    const int frameW = std::stoi(shape.substr(0, by)), frameH = std::stoi(shape.substr(by + 1));
    EXPECT_EQ(dump["visible"], json::array({640, 1136}));
    const auto& v = dump["viewport"];
    const PixelBox area{v[0], v[1], v[2], v[3]};
    // As large as it fits: one side fills the frame.
    EXPECT_TRUE(area.w == frameW || area.h == frameH) << v;

    const Picture whole = look(png);
    EXPECT_EQ(whole.width, frameW);
    EXPECT_EQ(whole.height, frameH);
    const Picture picture = look(png, {area});
    EXPECT_GT(picture.colours, 32u) << png << " looks blank";
    EXPECT_LT(picture.commonShare, 0.9) << png << " is mostly one colour";
    const auto bands = bandsOf(dump, frameW, frameH);
    if (!bands.empty()) {
        const Picture band = look(png, bands);
        EXPECT_LT(band.blackShare, 0.01) << png << ": the bands are not filled";
        EXPECT_GT(band.colours, 16u) << png << ": the bands show no backdrop";
        if (dialog) {
            EXPECT_LT(band.meanLight, 0.75 * backdropLight()) << png << ": the dimmer stops at the bands";
        }
    }

    // Every button a player can see lies inside the picture.
    forEachShown(dump["tree"], [&](const json& n) {
        if (!isButton(n)) return;
        const double x = n["x"], y = n["y"], w = n["w"], h = n["h"];
        const auto [left, top] = toPixel(dump, x - w / 2, y + h / 2);
        const auto [right, bottom] = toPixel(dump, x + w / 2, y - h / 2);
        EXPECT_TRUE(left >= area.x - 1 && right <= area.x + area.w + 1 && top >= area.y - 1 &&
                    bottom <= area.y + area.h + 1)
            << n["name"] << " at " << x << "," << y << " is outside the picture";
    });

    // The board's blocks lie on the board's frame, the well of the background (x 10..630, y 226..846).
    forEachShown(dump["tree"], [&](const json& n) {
        if (n["type"] != "Pop") return;
        const double x = n["x"], y = n["y"], w = n["w"], h = n["h"];
        EXPECT_TRUE(x - w / 2 >= 10 - 1 && x + w / 2 <= 630 + 1 && y - h / 2 >= 226 - 1 &&
                    y + h / 2 <= 846 + 1)
            << "block " << n["tag"] << " at " << x << "," << y << " is off the board's frame";
    });
}

}  // namespace

TEST_P(Screens, LooksWholeOnEveryScreenShapeAndItsDialogClosesByTap) {
    const Screen& screen = GetParam();
    const size_t index = static_cast<size_t>(&screen - kScreens);
    auto out = std::filesystem::path(TILEPOP_BINARY_DIR) / "screens";
    std::filesystem::create_directories(out);
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path data = scratch / "data";
    std::filesystem::create_directories(data);
    if (screen.profile) writeProfile(data, *screen.profile);

    std::string script;
    for (const auto& path : screen.paths) {
        script += readPath(path);
        ASSERT_FALSE(script.empty()) << path;
    }
    testing_driver::DriverProcess driver(
        {"--data", data.string(), "--seed", "1", "--date", "20261223", "--user-id", "20261223", "-"});
    driver.write(script + screen.script);
    auto dumpAfter = [&](const std::string& commands) {
        driver.write(commands + "dump\n");
        const std::string line = driver.readLine(120000);
        return line.empty() ? json() : json::parse(line);
    };

    std::vector<std::string> failures;
    auto noteImageFailures = [&](const json& d) {
        for (const auto& l : d["log"])
            if (isImageFailure(l)) failures.push_back(l);
    };
    for (const std::string shape : kShapes) {
        const bool first = shape == kShapes[0];
        const std::string png =
            (out / (std::string(screen.name) + (first ? "" : "-" + shape) + ".png")).string();
        std::filesystem::remove(png);
        const json d =
            dumpAfter((first ? "" : "screen " + shape + "\nframes 1\n") + "snapshot " + png + "\n");
        ASSERT_FALSE(d.is_null()) << driver.errors();
        noteImageFailures(d);
        if (first) {
            EXPECT_EQ(d["scene"], screen.scene);
            if (*screen.dialog) {
                EXPECT_TRUE(hasType(d["tree"], screen.dialog)) << screen.dialog;
            }
        }
        checkShape(shape, png, d, *screen.dialog != '\0');
    }
    EXPECT_TRUE(failures.empty()) << "first: " << (failures.empty() ? "" : failures.front());

    if (*screen.dialog && screen.closes) {
        // Closed by a tap where one of the other shapes shows its close button.
        const std::string shape = kShapes[1 + index % 3];
        SCOPED_TRACE("closing on " + shape);
        const json before = dumpAfter("screen " + shape + "\nframes 1\n");
        const json* close = topmostIn(before["tree"], screen.dialog, "Button_close");
        ASSERT_NE(close, nullptr) << "no close button shown on " << screen.dialog;
        const auto [px, py] = toPixel(before, (*close)["x"], (*close)["y"]);
        const json after =
            dumpAfter("tap-pixel " + std::to_string(px) + " " + std::to_string(py) + "\nwait 1\n");
        EXPECT_LT(countType(after["tree"], screen.dialog), countType(before["tree"], screen.dialog))
            << screen.dialog << " is still open";
    }
    EXPECT_EQ(driver.wait(), 0) << driver.errors();
}

// Every label shown with its ancestors whose text has a Latin letter; the Chinese user id label is
// "用户id:", as the players know it.
void latinTexts(const json& tree, std::vector<std::string>& out) {
    forEachShown(tree, [&](const json& n) {
        if (!n.contains("text")) return;
        const std::string text = n["text"];
        const std::string rest =
            text.rfind("用户id", 0) == 0 ? text.substr(std::string("用户id").size()) : text;
        if (std::any_of(rest.begin(), rest.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            out.push_back(text);
    });
}

TEST_P(Screens, InChineseIsDrawnWholeWithNoEnglishWordOnIt) {
    const Screen& screen = GetParam();
    auto out = std::filesystem::path(TILEPOP_BINARY_DIR) / "screens" / "zh-CN";
    std::filesystem::create_directories(out);
    const stage::testing::ScratchDir scratch;
    const std::filesystem::path data = scratch / "data";
    std::filesystem::create_directories(data);
    if (screen.profile) writeProfile(data, *screen.profile);
    std::string script;
    for (const auto& path : screen.paths) script += readPath(path);
    testing_driver::DriverProcess driver({"--data", data.string(), "--seed", "1", "--date", "20261223",
                                          "--user-id", "20261223", "--lang", "zh-CN", "-"});
    const std::string png = (out / (std::string(screen.name) + ".png")).string();
    std::filesystem::remove(png);
    driver.write(script + screen.script + "snapshot " + png + "\ndump\n");
    const std::string line = driver.readLine(120000);
    ASSERT_FALSE(line.empty()) << driver.errors();
    const json d = json::parse(line);
    EXPECT_EQ(d["language"], "zh-CN");
    EXPECT_EQ(d["scene"], screen.scene);
    for (const auto& l : d["log"]) EXPECT_FALSE(isImageFailure(l)) << l;
    std::vector<std::string> latin;
    latinTexts(d["tree"], latin);
    EXPECT_TRUE(latin.empty()) << "an English word on a Chinese screen: " << latin.front();
    checkShape(kShapes[0], png, d, *screen.dialog != '\0');
    EXPECT_EQ(driver.wait(), 0) << driver.errors();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Screens, ::testing::ValuesIn(kScreens), [](const auto& test) {
    std::string name = test.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
