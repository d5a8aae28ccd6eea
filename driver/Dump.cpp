/*
 * Builds the driver's JSON picture of the running game. dumpState adds the recorded sounds to
 * dumpScreen, which gathers the director's clock and view, the game's fields, the settings, the
 * orders, two saved files, the node tree and the music. toJson converts stored values and dumpTree
 * walks the nodes, both by recursion. Most of this is only read, but log lines and sound requests
 * are taken out of their queues, so a second dump does not repeat them.
 */
#include "Dump.h"

#include <algorithm>
#include <cmath>

#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/Sprite.h"
#include "stage/UserDefault.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/ui/Widget.h"

namespace driver {

using nlohmann::json;

namespace {

// Rounds to 1/1000 design unit so that float noise does not show in dumps.
double tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Turns a negative zero into a plain one: -0.0004 rounds to -0, which would otherwise print as
    // "-0.0".
    return r == 0 ? 0.0 : r;
}

// An empty result means the node shows no image, and dumpTree then leaves the key out.
std::string imageOf(const stage::Node& node) {
    if (auto* s = dynamic_cast<const stage::Sprite*>(&node)) return s->getTextureFile();
    if (auto* b = dynamic_cast<const stage::ui::Button*>(&node)) return b->currentImage();
    if (auto* i = dynamic_cast<const stage::ui::ImageView*>(&node)) return i->getImage();
    return {};
}

std::optional<std::string> textOf(const stage::Node& node) {
    if (auto* l = dynamic_cast<const stage::Label*>(&node)) return l->getString();
    if (auto* t = dynamic_cast<const stage::ui::Text*>(&node)) return t->getString();
    if (auto* b = dynamic_cast<const stage::ui::Button*>(&node)) {
        std::string title = b->getTitleText();
        // A button without a title counts as having no text, whereas a label with an empty string
        // still reports "".
        if (!title.empty()) return title;
    }
    return std::nullopt;
}

// Shortens an asset path to its name in the pack ("pop/sound/click.mp3").
std::string assetName(const std::string& path) {
    auto* files = stage::FileUtils::getInstance();
    if (!files) return path;
    for (std::string dir : files->getSearchPaths()) {
        if (dir.empty()) continue;
        // The closing slash keeps the folder "/pack" from matching "/pack2/a.png". With it,
        // "/pack/pop/a.png" becomes "pop/a.png".
        if (dir.back() != '/') dir.push_back('/');
        if (path.rfind(dir, 0) == 0) return path.substr(dir.size());
    }
    // A path outside the search folders is returned whole.
    return path;
}

json dumpFile(const std::string& name) {
    auto* files = stage::FileUtils::getInstance();
    // The name is joined without a separator, so the writable path has to end in one.
    std::string path = files->getWritablePath() + name;
    if (!files->isFileExist(path)) return nullptr;
    return toJson(stage::Value(files->getValueMapFromFile(path)));
}

}  // namespace

// Vectors and maps are converted element by element at any depth.
json toJson(const stage::Value& value) {
    using T = stage::Value::Type;
    switch (value.getType()) {
        case T::Null:
            return nullptr;
        case T::Bool:
            return value.asBool();
        case T::Integer:
            return value.asInt();
        case T::Real:
            return value.asDouble();
        case T::String:
            return value.asString();
        case T::Vector: {
            json out = json::array();
            for (const auto& v : value.asValueVector()) out.push_back(toJson(v));
            return out;
        }
        case T::Map: {
            json out = json::object();
            for (const auto& [k, v] : value.asValueMap()) out[k] = toJson(v);
            return out;
        }
    }
    return nullptr;
}

json dumpTree(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    const stage::Affine world = node.getNodeToWorldTransform();
    const stage::Vec2 centre = world.apply({size.width / 2, size.height / 2});
    // The box starts as the centre point and grows over the four transformed corners, so it is
    // upright in the world: a 100 × 50 node turned by 90° reports w 50 and h 100.
    float minX = centre.x, maxX = centre.x, minY = centre.y, maxY = centre.y;
    for (stage::Vec2 corner : {stage::Vec2(0, 0), stage::Vec2(size.width, 0), stage::Vec2(0, size.height),
                               stage::Vec2(size.width, size.height)}) {
        stage::Vec2 p = world.apply(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    json out = {{"type", node.typeName()},    {"name", node.getName()}, {"tag", node.getTag()},
                {"z", node.getLocalZOrder()}, {"x", tidy(centre.x)},    {"y", tidy(centre.y)},
                {"w", tidy(maxX - minX)},     {"h", tidy(maxY - minY)}, {"visible", node.isVisible()}};
    if (std::string image = imageOf(node); !image.empty()) out["image"] = image;
    if (auto text = textOf(node)) out["text"] = *text;
    json children = json::array();
    // Children keep the order getChildren gives. Hidden nodes are dumped too, marked by "visible".
    for (const auto& child : node.getChildren()) children.push_back(dumpTree(*child));
    out["children"] = std::move(children);
    return out;
}

json sceneName(const stage::Director& director) {
    stage::Scene* scene = director.getRunningScene();
    if (!scene) return nullptr;
    std::string type = scene->typeName();
    // A plain scene only carries the screen's layer (the board is a layer in a base scene).
    if ((type == "Scene" || type == "BaseScene") && !scene->getChildren().empty())
        return scene->getChildren().front()->typeName();
    return type;
}

json dumpScreen(stage::Director& director) {
    json out;
    out["frame"] = director.getTotalFrames();
    out["time"] = director.getTotalTime();
    out["timeScale"] = director.scheduler().getTimeScale();
    const stage::Size visible = director.getVisibleSize();
    out["visible"] = {tidy(visible.width), tidy(visible.height)};
    const stage::Rect area = director.getViewport().area;
    out["viewport"] = {tidy(area.origin.x), tidy(area.origin.y), tidy(area.size.width),
                       tidy(area.size.height)};
    out["scene"] = sceneName(director);
    out["language"] = dumpLanguage();
    out["game"] = dumpGame();
    json profile = json::object();
    for (const auto& [key, value] : director.settings().values()) profile[key] = toJson(value);
    out["profile"] = std::move(profile);
    out["orders"] = dumpOrders();
    // Looked up in the writable folder, unlike the settings above, which come from the director; a
    // file that does not exist yet shows as null.
    out["files"] = {{"popData.plist", dumpFile("popData.plist")},
                    {"musicComplte.plist", dumpFile("musicComplte.plist")}};
    stage::Scene* scene = director.getRunningScene();
    out["tree"] = scene ? dumpTree(*scene) : json(nullptr);
    const std::string& music = director.audio().currentMusic();
    out["music"] = {{"file", music.empty() ? json(nullptr) : json(assetName(music))},
                    {"playing", director.audio().isBackgroundMusicPlaying()}};
    // Taken last, so lines logged while the values above were gathered are part of this dump.
    out["log"] = stage::Log::takeLines();
    return out;
}

json dumpState(stage::Director& director, stage::headless::HeadlessBackend& backend) {
    json out = dumpScreen(director);
    json sounds = json::array();
    // The requests come from the headless recorder, which is why this function needs that backend
    // and dumpScreen does not.
    for (const auto& r : backend.recorder().takeRequests())
        sounds.push_back({{"file", assetName(r.file)}, {"kind", r.kind}, {"loop", r.loop}});
    out["sounds"] = std::move(sounds);
    return out;
}

}  // namespace driver
