#pragma once
// The root of the test fixtures: a director on the headless backend, a scratch folder its files are
// looked up in, and the helpers every engine and game test uses. The game's fixtures derive from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"

namespace stage::testing {

// The device frame the tests run on: a phone as large as the game's design.
inline constexpr Size kPhoneFrame{640, 1136};

class EngineTest : public ::testing::Test {
  protected:
    // Starts the engine, finding its files in the scratch folder only, with an empty running scene.
    void SetUp() override {
        startEngine();
        director_->files().setSearchPaths({scratch_.path()});
        scene_ = Scene::create();
        director_->runWithScene(scene_);
    }
    void TearDown() override {
        stopEngine();
        Log::clear();
    }

    // Makes the director on backend (a fresh headless one by default), finding its files in the
    // built asset pack, with the log kept quiet and empty; debug traces are kept, as the driver
    // keeps them.
    void startEngine(std::unique_ptr<headless::HeadlessBackend> backend = nullptr) {
        ASSERT_TRUE(scratch_.made());
        Log::setEcho(false);
        Log::setDebug(true);
        Log::clear();
        if (!backend) backend = std::make_unique<headless::HeadlessBackend>(kPhoneFrame);
        backend_ = backend.get();
        director_ = std::make_unique<Director>(std::move(backend));
        director_->files().setSearchPaths({TILEPOP_BINARY_DIR "/assets"});
    }
    // Ends the engine and drops the scene the fixture holds.
    void stopEngine() {
        scene_.reset();
        director_.reset();
        backend_ = nullptr;
    }

    // Runs n frames of 1/60 s.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) director_->mainLoop(1.0 / 60);
    }
    // Touches down and up at a design point.
    void tap(Vec2 p) {
        director_->touchBegan(p);
        director_->touchEnded(p);
    }
    // Makes an image asset of the given size in the scratch folder (only its header: sizes are all
    // the headless backend reads) and returns its name.
    std::string image(const std::string& name, uint32_t w, uint32_t h) {
        EXPECT_TRUE(writePngHeader(scratch_ / name, w, h)) << name;
        return name;
    }
    // Tells whether a kept log line contains text.
    static bool logged(const std::string& text) {
        for (const auto& line : Log::lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    ScratchDir scratch_;
    headless::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Director> director_;
    Ptr<Scene> scene_;
};

}  // namespace stage::testing
