// The engine's own loader builds every layout of the pack, with the widgets the game looks up, and
// plays the praise timelines to their end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "PackFiles.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Widget.h"
#include "support/ScratchDir.h"

using namespace packtest;

namespace {

// Gives each test its own director on a headless 640 x 1136 screen, with the pack as its search
// path and an empty scene already running.
class EngineLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        stage::Log::clear();
        stage::Log::setEcho(false);
        director_ = std::make_unique<stage::Director>(
            std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
        director_->files().setSearchPaths({packDir().string()});
        director_->files().setLanguage(languages().front());
        director_->files().setWritablePath(scratch_.path());
        scene_ = stage::Scene::create();
        director_->runWithScene(scene_);
        director_->mainLoop(1.0 / 60);
    }
    void TearDown() override {
        // Lets go of the scene before the director that ran it, the reverse of the order in SetUp.
        scene_.reset();
        director_.reset();
        stage::Log::setEcho(true);
    }
    // The empty check matters because back() on an empty list is undefined; this text only fills
    // in failure messages.
    std::string lastLog() const { return stage::Log::lines().empty() ? "" : stage::Log::lines().back(); }

    std::unique_ptr<stage::Director> director_;
    stage::Ptr<stage::Scene> scene_;
    stage::testing::ScratchDir scratch_;
};

// The casts also accept subclasses and fail on null. A type without a branch of its own, such as
// "Node", passes for any node that exists.
bool hasType(stage::Node* node, const std::string& type) {
    if (type == "Button") return dynamic_cast<stage::ui::Button*>(node) != nullptr;
    if (type == "ImageView") return dynamic_cast<stage::ui::ImageView*>(node) != nullptr;
    if (type == "Text") return dynamic_cast<stage::ui::Text*>(node) != nullptr;
    if (type == "Sprite") return dynamic_cast<stage::Sprite*>(node) != nullptr;
    return node != nullptr;
}

}  // namespace

TEST_F(EngineLoad, BuildsEveryLayoutWithTheWidgetsTheGameLooksUpInEveryLanguage) {
    for (const auto& language : languages()) {
        director_->files().setLanguage(language);
        int layouts = 0;
        for (const auto& e : readManifest()) {
            if (!e.isLayout()) continue;
            ++layouts;
            stage::Ptr<stage::Node> root = stage::ui::LayoutLoader::load(e.name);
            ASSERT_TRUE(root) << e.name << " in " << language << ": " << lastLog();
            for (const auto& w : e.widgets()) {
                stage::Node* node = stage::ui::findByName(root.get(), w.path);
                ASSERT_NE(node, nullptr) << e.name << " has no " << w.path;
                EXPECT_TRUE(hasType(node, w.type)) << e.name << ": " << w.path << " is not a " << w.type;
            }
        }
        // Counted afresh for each language. Without it an unreadable manifest would leave nothing
        // to check and the test would pass; a layout added to the manifest needs this number
        // raised.
        EXPECT_EQ(layouts, 20);
    }
}

TEST_F(EngineLoad, PlaysEachPraiseTimelineToItsLastFrameAndCallsBackOnce) {
    for (const auto& e : readManifest()) {
        const int last = e.timelineEnd();
        if (last < 0) continue;
        auto root = stage::ui::LayoutLoader::load(e.name);
        auto timeline = stage::ui::LayoutLoader::loadTimeline(e.name);
        ASSERT_TRUE(root && timeline) << e.name << ": " << lastLog();
        scene_->addChild(root);
        int calls = 0;
        // The callback holds a reference to calls, which lives for one round of the loop, so it
        // must not fire after that round.
        timeline->setLastFrameCallFunc([&] { ++calls; });
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, last, false);
        // Runs ten frames past the end: a timeline ending at 40 gets 50 steps of 1/60 s. The spare
        // steps would expose a second callback as well as a late one.
        for (int i = 0; i < last + 10; ++i) director_->mainLoop(1.0 / 60);
        EXPECT_EQ(calls, 1) << e.name;
        // Clears the scene so that the next layout plays alone.
        root->removeFromParent();
    }
}
