// Each screen and dialog the game has, reached as a player reaches it, snapshotted with the software
// renderer. A screen passes when its snapshot is drawn (not blank) and no image failed to load. The
// snapshots stay in <build>/screens/ to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RunDriver.h"
#include "ScreenPicture.h"

namespace {

using nlohmann::json;

struct Screen {
    const char* name;
    std::vector<std::string> paths;  // tests/e2e/scripts/<path>.txt run first, in order
    const char* script;              // then these lines, from a fresh install unless a profile is given
    std::optional<std::map<std::string, int>> profile;  // a returning player's counts; none: a fresh install
    const char* scene;                                  // the running scene's content there
    const char* dialog;                                 // a node type that must be on the scene ("" for none)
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
    {"treasure-wheel", {"treasure_wheel"}, "", {}, "HelloWorld", "DuobaoTurntableSystem"},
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

}  // namespace

TEST_P(Screens, IsDrawnWithEveryImageFound) {
    const Screen& screen = GetParam();
    auto out = std::filesystem::path(TILEPOP_BINARY_DIR) / "screens";
    std::filesystem::create_directories(out);
    const std::string png = (out / (std::string(screen.name) + ".png")).string();
    std::filesystem::remove(png);
    auto data = std::filesystem::temp_directory_path() /
                ("tilepop-screens-" + std::string(screen.name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (screen.profile) writeProfile(data, *screen.profile);

    std::string script;
    for (const auto& path : screen.paths) {
        script += readPath(path);
        ASSERT_FALSE(script.empty()) << path;
    }
    script += std::string(screen.script) + "snapshot " + png + "\ndump\n";
    auto r = testing_driver::runScript(
        script, {"--data", data.string(), "--seed", "1", "--date", "20261223", "--user-id", "20261223"});
    std::filesystem::remove_all(data);
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> failures;
    json last;
    for (const auto& line : testing_driver::lines(r.out)) {
        last = json::parse(line);
        for (const auto& l : last["log"])
            if (isImageFailure(l)) failures.push_back(l);
    }
    EXPECT_TRUE(failures.empty()) << "first: " << (failures.empty() ? "" : failures.front());
    EXPECT_EQ(last["scene"], screen.scene);
    if (*screen.dialog) {
        EXPECT_TRUE(hasType(last["tree"], screen.dialog)) << screen.dialog;
    }

    Picture p = look(png);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 1136);
    EXPECT_GT(p.colours, 32u) << png << " looks blank";
    EXPECT_LT(p.commonShare, 0.9) << png << " is mostly one colour";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Screens, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
