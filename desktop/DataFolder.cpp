/*
 * Checks a folder before progress is kept in it, and shows one banner when it cannot be used.
 * prepareDataFolder turns the first check that fails into a sentence, or returns an empty string.
 * A text handed to SaveNotice stays in problem_ until a frame finds a running scene; showing the
 * banner clears it, so later frames return at once.
 */
#include "DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/Language.h"
#include "stage/Action.h"
#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Scene.h"

namespace desktop {

namespace {

constexpr float kShownSeconds = 6;
constexpr int kAboveEverything = 100000;

}  // namespace

std::string prepareDataFolder(const std::string& dir) {
    if (dir.empty()) return "there is no home folder to keep it in";
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, and an existing folder is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return "the data folder " + dir + " cannot be made (" + ec.message() + ")";
    if (!std::filesystem::is_directory(dir, ec)) return dir + " is not a folder";
    // Creating a file in a folder needs both write and search permission on it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return "the data folder " + dir + " cannot be written (" + std::strerror(errno) + ")";
    return {};
}

void SaveNotice::frame(stage::Director& director) {
    if (problem_.empty()) return;
    stage::Scene* scene = director.getRunningScene();
    // problem_ is kept here, so the notice waits for a later frame.
    if (!scene) return;
    stage::log("tilepop: progress cannot be kept: %s", problem_.c_str());
    const stage::Size visible = director.getVisibleSize();
    const stage::Vec2 origin = director.getVisibleOrigin();
    constexpr float kHeight = 96;
    auto band = stage::LayerColor::create({20, 20, 28, 225}, visible.width, kHeight);
    // The band touches the top edge: with origin 0 and a visible height of 1136, it starts at 1136
    // - 96 = 1040.
    band->setPosition(origin.x, origin.y + visible.height - kHeight);
    auto title = stage::Label::createWithSystemFont(Language::label("no_save_title"), "", 30);
    title->setTextColor({255, 214, 90, 255});
    title->setPosition(visible.width / 2, kHeight * 0.66f);
    band->addChild(title);
    auto detail = stage::Label::createWithSystemFont(Language::label("no_save_detail"), "", 22);
    detail->setTextColor({255, 255, 255, 255});
    detail->setPosition(visible.width / 2, kHeight * 0.26f);
    band->addChild(detail);
    band->runAction(stage::Sequence::create({stage::DelayTime::create(kShownSeconds),
                                             stage::FadeTo::create(0.5f, 0), stage::RemoveSelf::create()}));
    scene->addChild(band, kAboveEverything);
    problem_.clear();
}

}  // namespace desktop
