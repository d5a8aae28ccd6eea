#pragma once
// The game on a fresh engine per test, with the payment stand-in set back to a fresh start, and the
// helpers the app, dialog, store and reward tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LateTouchGuard.h"
#include "app/SoundManager.h"
#include "profile/UserData.h"
#include "sfunityoffline/control.h"
#include "stage/AudioEngine.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/GameData.h"
#include "store/SDKManager.h"
#include "support/FreshProcess.h"

class GameTest : public FreshProcessTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dataDir());
        sfunityoffline::reset();
        sfunityoffline::setDataDirectory(dataDir());
        sfunityoffline::setPayDelay(0);
        sfunityoffline::setLogSink([](const std::string&) {});
        startGame(makeBackend());
        stage::Log::clear();
    }

    void TearDown() override {
        sfunityoffline::shutdown();
        UserData::Destory();
        stopGame();
    }

    // Makes the backend the engine runs on.
    virtual std::unique_ptr<stage::headless::HeadlessBackend> makeBackend() {
        return std::make_unique<stage::headless::HeadlessBackend>(stage::testing::kPhoneFrame);
    }

    // Touches down and up at p, then runs a frame.
    void tap(stage::Vec2 p) {
        EngineTest::tap(p);
        frames();
    }

    // Runs a scene as the first one and lets it enter.
    void run(const stage::Ptr<stage::Scene>& scene) {
        director_->runWithScene(scene);
        frames();
    }

    // Waits for every payment answer asked for so far, then lets the main thread take them.
    void settlePayments() {
        sfunityoffline::waitIdle();
        frames();
    }

    // Answers order id with result (0 success, 1 failed, 2 cancelled) as the payment library does, and
    // lets the main thread take it.
    void answerOrder(int id, int result) {
        const std::string text = std::to_string(id);
        if (result == 0)
            payCallback.onSuccess(text.c_str());
        else if (result == 1)
            payCallback.onFailed(text.c_str());
        else
            payCallback.onCanceled(text.c_str());
        frames();
    }

    // Returns the id of the order opened last.
    static int lastOrder() { return SDKManager::getInstance()->lastOrderId(); }

    // Runs the frames after which a dialog waiting for an answer may be left.
    void waitUntilLeavable() { frames(static_cast<int>(SDKManager::kLeaveAfterSeconds * 60) + 2); }

    // Returns how many log lines equal line.
    static long logCount(const std::string& line) {
        auto lines = stage::Log::lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    // Returns the asset name ("pop/sound/x.mp3") of a path the audio device was given.
    std::string assetName(const std::string& path) const {
        for (const auto& dir : director_->files().getSearchPaths()) {
            std::string prefix = dir.ends_with('/') ? dir : dir + "/";
            if (path.starts_with(prefix)) return path.substr(prefix.size());
        }
        return path;
    }

    // Returns the audio requests since the last take, with asset names for files.
    std::vector<stage::headless::AudioRequest> takeAudio() {
        auto requests = backend_->recorder().takeRequests();
        for (auto& r : requests) r.file = assetName(r.file);
        return requests;
    }

    // Returns the files of the effects played since the last take.
    std::vector<std::string> takeEffects() {
        std::vector<std::string> out;
        for (const auto& r : takeAudio())
            if (r.kind == "effect") out.push_back(r.file);
        return out;
    }

    // Returns the first node named name in the subtree of root (depth first), or null.
    static stage::Node* findDeep(stage::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (const auto& child : root->getChildren())
            if (auto* found = findDeep(child.get(), name)) return found;
        return nullptr;
    }

    // Returns the world position of the centre of node.
    static stage::Vec2 centreOf(const stage::Node* node) {
        auto box = node->getBoundingBox();
        stage::Vec2 mid{box.getMidX(), box.getMidY()};
        return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
    }

    // Runs the frames a player's deliberate press comes after: a button that pays or spends gems
    // ignores touches for a while after it becomes touchable (LateTouchGuard).
    void waitOutTouchQuiet() { frames(static_cast<int>(LateTouchGuard::kQuietOnItsOwnSeconds * 60) + 2); }

    // Taps the centre of the node named name on the running scene; false when there is none.
    bool tapName(const std::string& name) {
        auto* node = findDeep(director_->getRunningScene(), name);
        if (!node) return false;
        tap(centreOf(node));
        return true;
    }

    // Returns the class name of the running scene's content: the board layer inside a plain scene.
    std::string runningContent() {
        auto* scene = director_->getRunningScene();
        if (!scene) return "";
        if (scene->typeName() == "BaseScene" && scene->getChildrenCount() > 0)
            return scene->getChildren().front()->typeName();
        return scene->typeName();
    }

    stage::UserDefault& settings() { return director_->settings(); }
};
