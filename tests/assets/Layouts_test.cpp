// Every layout in the pack follows docs/layout-format.md, refers only to images in the pack, holds
// the widgets the game looks up with the right types, and keeps its buttons on the screen.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "PackFiles.h"

using namespace packtest;
using nlohmann::json;

namespace {

const std::set<std::string> kTypes = {"Node", "Sprite", "ImageView", "Button", "Text", "ColorLayer"};

// The false turns parse exceptions off: a missing or broken file comes back as a discarded value,
// which callers test with is_discarded.
json load(const std::string& name) {
    std::ifstream in(packFile(name));
    return json::parse(in, nullptr, false);
}

// Lists the shared layouts and those of the first language. Neither folder is searched in depth,
// and only bare file names are returned, which packFile later turns back into paths.
std::vector<std::string> layouts() {
    std::vector<std::string> out;
    for (const auto& dir : {packDir(), packDir() / "lang" / languages().front()}) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() == ".csb") out.push_back(e.path().filename().string());
        }
    }
    return out;
}

// Follows a name path such as "panel/ok" one level at a time from root's children. An empty path
// gives root itself, and a step with no match gives null. The result points into root, so root
// must outlive it.
const json* find(const json& root, const std::string& path) {
    const json* node = &root;
    std::size_t start = 0;
    while (start < path.size()) {
        // The last part has no slash after it, so npos is cut down to the path's length. In
        // "panel/ok" the first part ends at 5, the next starts at 6 and ends at 8, and start = 9
        // stops the loop.
        const auto end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        const json* next = nullptr;
        if (node->contains("children")) {
            for (const auto& c : (*node)["children"]) {
                if (c.value("name", "") == part) next = &c;
            }
        }
        if (!next) return nullptr;
        node = next;
        start = end + 1;
    }
    return node;
}

// Walks the tree, calling f(node, where, world bottom-left of the node's parent).
template <typename F>
void walk(const json& node, const std::string& where, double ox, double oy, F&& f) {
    // The callback runs before the children are visited and gets the parent's corner, so it must
    // add the node's own pos itself.
    f(node, where, ox, oy);
    double w = 0, h = 0;
    // A stated size wins over the picture's pixel size. With neither, the size stays 0 and the
    // anchor shifts nothing.
    if (node.contains("size")) {
        w = node["size"][0].get<double>();
        h = node["size"][1].get<double>();
    } else if (node.contains("image") || node.contains("normal")) {
        auto s = pngSize(packFile(node.value("image", node.value("normal", ""))));
        w = s.first;
        h = s.second;
    }
    // Without an anchor a plain Node hangs from its bottom-left corner, and the other types from
    // their centre.
    const bool isNode = node.value("type", "") == "Node";
    const double ax = node.contains("anchor") ? node["anchor"][0].get<double>() : (isNode ? 0.0 : 0.5);
    const double ay = node.contains("anchor") ? node["anchor"][1].get<double>() : (isNode ? 0.0 : 0.5);
    const double px = node.contains("pos") ? node["pos"][0].get<double>() : 0.0;
    const double py = node.contains("pos") ? node["pos"][1].get<double>() : 0.0;
    for (const auto& c : node.value("children", json::array())) {
        // Children are placed from this node's bottom-left corner. A 200 x 100 image at (320, 568)
        // under the root origin, with the default anchor, gives its children the origin (320 -
        // 100, 568 - 50) = (220, 518).
        walk(c, where + "/" + c.value("name", c.value("type", "?")), ox + px - ax * w, oy + py - ay * h, f);
    }
}

}  // namespace

TEST(Layouts, ParseWithTheFormatStringAndOnlyKnownTypes) {
    const auto names = layouts();
    // Stops the test when the folders hold few or no layouts, since the loop below would then pass
    // without checking much.
    ASSERT_GE(names.size(), 19u);
    for (const auto& name : names) {
        const json doc = load(name);
        ASSERT_FALSE(doc.is_discarded()) << name << " is not JSON";
        EXPECT_EQ(doc.value("format", ""), "tilepop-layout/1") << name;
        ASSERT_TRUE(doc.contains("root")) << name;
        walk(doc["root"], name, 0, 0, [&](const json& n, const std::string& where, double, double) {
            EXPECT_TRUE(kTypes.count(n.value("type", ""))) << where << ": type " << n.value("type", "");
        });
    }
}

TEST(Layouts, ReferToImagesThatAreInThePack) {
    for (const auto& name : layouts()) {
        // The loaded document is a temporary that lives until walk returns, so references to its
        // nodes must not be kept beyond the callback.
        walk(load(name)["root"], name, 0, 0, [&](const json& n, const std::string& where, double, double) {
            for (const char* key : {"image", "normal", "pressed", "disabled"}) {
                if (n.contains(key)) {
                    EXPECT_TRUE(fs::exists(packFile(n[key].get<std::string>())))
                        << where << ": " << key << " " << n[key];
                }
            }
        });
    }
}

TEST(Layouts, HoldEveryWidgetTheGameLooksUpWithItsType) {
    int checked = 0;
    for (const auto& e : readManifest()) {
        if (!e.isLayout()) continue;
        const json doc = load(e.name);
        ASSERT_FALSE(doc.is_discarded()) << e.name;
        for (const auto& [type, path] : e.widgets()) {
            const json* node = find(doc["root"], path);
            ASSERT_NE(node, nullptr) << e.name << " has no widget " << path;
            EXPECT_EQ(node->value("type", ""), type) << e.name << ": " << path;
            // A button without a touchEnabled key counts as touchable; only an explicit false
            // fails.
            if (type == "Button") {
                EXPECT_TRUE(node->value("touchEnabled", true))
                    << e.name << ": " << path << " cannot be touched";
            }
            ++checked;
        }
    }
    // Guards against a manifest that names few widgets, which would let the loop pass nearly
    // unused.
    EXPECT_GT(checked, 60);
}

TEST(Layouts, CarryTheTimelinesThePraiseAnimationsPlay) {
    for (const auto& e : readManifest()) {
        const int last = e.timelineEnd();
        if (last < 0) continue;
        const json doc = load(e.name);
        ASSERT_TRUE(doc.contains("timeline")) << e.name;
        const auto& tl = doc["timeline"];
        // A missing fps counts as 60, while a missing duration counts as 0 and so fails for a
        // timeline that ends later. The engine test steps at 1/60 s and relies on this rate.
        EXPECT_EQ(tl.value("fps", 60), 60) << e.name;
        EXPECT_GE(tl.value("duration", 0), last) << e.name;
        ASSERT_FALSE(tl["tracks"].empty()) << e.name;
        int maxFrame = 0;
        bool fadesOut = false;
        for (const auto& t : tl["tracks"]) {
            EXPECT_NE(find(doc["root"], t.value("node", "")), nullptr)
                << e.name << ": " << t.value("node", "");
            // Takes the highest key frame over all tracks, so one track may stop early as long as
            // another reaches the last frame.
            for (const auto& k : t["keys"]) maxFrame = std::max(maxFrame, k.value("frame", 0));
            const auto& keys = t["keys"];
            // One track is enough, and only its final key in file order counts: opacity must be 0
            // there.
            if (t.value("property", "") == "opacity" && keys.back()["value"].get<double>() == 0)
                fadesOut = true;
        }
        EXPECT_EQ(maxFrame, last) << e.name << " ends its animation early or late";
        EXPECT_TRUE(fadesOut) << e.name << " leaves its art on screen";
    }
}

TEST(Layouts, KeepEveryButtonInsideTheScreen) {
    for (const auto& name : layouts()) {
        walk(load(name)["root"], name, 0, 0,
             [&](const json& n, const std::string& where, double ox, double oy) {
                 if (n.value("type", "") != "Button") return;
                 auto [w, h] = pngSize(packFile(n.value("normal", "")));
                 // A scale that is absent or not a single number is taken as 1.
                 double s = n.contains("scale") && n["scale"].is_number() ? n["scale"].get<double>() : 1.0;
                 const double x = ox + n["pos"][0].get<double>(), y = oy + n["pos"][1].get<double>();
                 // Takes pos as the button's centre and allows one unit of slack at each edge of
                 // the 640 x 1136 screen. A button 100 wide at scale 0.5 and x = 25 spans 0 to 50
                 // and passes.
                 EXPECT_GE(x - w * s / 2, -1) << where;
                 EXPECT_LE(x + w * s / 2, 641) << where;
                 EXPECT_GE(y - h * s / 2, -1) << where;
                 EXPECT_LE(y + h * s / 2, 1137) << where;
             });
    }
}

TEST(Layouts, GiveEveryDialogABackdropAndAPanel) {
    for (const auto& name : layouts()) {
        // These two layouts are exempt, as are those with "great" or "cool" in their names and
        // those whose root has no children.
        if (name == "LoadScene.csb" || name == "ChooseScene.csb") continue;
        const json root = load(name)["root"];
        const auto& kids = root["children"];
        if (!kids.empty() && name.find("great") == std::string::npos &&
            name.find("cool") == std::string::npos) {
            EXPECT_EQ(kids[0].value("type", ""), "ColorLayer") << name << " has no backdrop first";
            bool panel = false;
            for (const auto& c : kids) {
                // Any direct child image at least 500 pixels wide counts as the panel; deeper
                // images are not looked at.
                if (c.value("type", "") == "ImageView" &&
                    pngSize(packFile(c.value("image", ""))).first >= 500) {
                    panel = true;
                }
            }
            EXPECT_TRUE(panel) << name << " has no panel";
        }
    }
}
