// Each screen and dialog the game has, reached as a player reaches it, snapshotted with the software
// renderer. A screen passes when its snapshot is drawn (not blank) and no image failed to load. The
// snapshots stay in <build>/screens/ to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunDriver.h"
#include "ScreenPicture.h"

namespace {

using nlohmann::json;

struct Screen {
    const char* name;
    const char* script;  // reaches the screen from a fresh install
    const char* scene;   // the running scene's content there
    const char* dialog;  // a node type that must be on the scene ("" for none)
};

// The ways to every screen; a screen joins this table when it lands.
const Screen kScreens[] = {
    {"title", "wait 1\n", "LoadScene", ""},
    {"mode-choice", "wait 1\ntap-name Button_start\nwait 1\n", "ChooseScene", ""},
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

    const std::string script = std::string(screen.script) + "snapshot " + png + "\ndump\n";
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
