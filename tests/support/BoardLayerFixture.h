#pragma once
// A running engine on the headless backend with an empty board layer, a fresh writable directory and
// the game's singletons reset; plus helpers to lay out small boards and tap them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/HelloWorld.h"
#include "profile/GlobalInfo.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/FreshProcess.h"
#include "support/PngFile.h"

class BoardLayerTest : public FreshProcessTest {
  protected:
    void SetUp() override {
        writeFixtureImages();
        launch();
    }

    void TearDown() override { shutDown(); }

    // Starts the engine on the test's data directory with an empty board layer on the stage.
    void launch() {
        startGame();
        // The built asset pack comes first; the fixture images only fill in what it lacks.
        director_->files().addSearchPath(fixtureDir());
        scene_ = stage::Scene::create();
        if (wantsBoard()) {
            board_ = HelloWorld::create();
            scene_->addChild(board_);
        }
        director_->runWithScene(scene_);
        frames();
        if (board_) clearBoard();
        backend_->recorder().takeRequests();
        stage::Log::clear();
    }

    // Tests that only need the engine (no board layer on the stage) return false.
    virtual bool wantsBoard() const { return true; }

    // Leaves an empty, idle board: no blocks, no periodic steps, the game state at its start values.
    void clearBoard() {
        board_->unscheduleAllCallbacks();
        for (const auto& child : std::vector(board_->getChildren()))
            if (dynamic_cast<Pop*>(child.get())) board_->removeChild(child.get());
        GameData::reset();
        UserData::reset();
    }

    // Ends the engine without any teardown of the game (what an abrupt end leaves behind).
    void shutDown() {
        board_.reset();
        stopGame();
    }

    // Ends the engine and starts it again on the same data directory.
    void relaunch() {
        shutDown();
        launch();
    }

    std::string fixtureDir() const { return scratch_ / "assets"; }

    // Lays out a board: one string per row, top row first, one character per column: a colour
    // digit or '.' for an empty cell. Blocks join the layer and the block list bottom row first,
    // each row from the left, as a fresh board deals them.
    void placeBoard(const std::vector<std::string>& rowsTopFirst) {
        stage::Ptr<Pop> probe = Pop::create(2);
        GameData::w = static_cast<int>(probe->getContentSize().width);
        GameData::h = static_cast<int>(probe->getContentSize().height);
        GameData::startPoint = {0, 200};
        const int rows = static_cast<int>(rowsTopFirst.size());
        for (int r = 1; r <= rows; ++r) {
            const std::string& line = rowsTopFirst[rows - r];
            for (int c = 1; c <= static_cast<int>(line.size()); ++c) {
                if (line[c - 1] == '.') continue;
                stage::Ptr<Pop> pop = Pop::create(line[c - 1] - '0');
                pop->setPosition(cellCentre(r * 100 + c));
                board_->addChild(pop, 1, r * 100 + c);
                GameData::getInstance()->add_onePop_ofAllPop(pop.get());
            }
        }
    }

    static stage::Vec2 cellCentre(int tag) {
        const int r = tag / 100, c = tag % 100;
        return GameData::startPoint + stage::Vec2(c * (GameData::w + 1.0f), r * (GameData::h + 1.0f));
    }

    Pop* pop(int tag) const { return dynamic_cast<Pop*>(board_->getChildByTag(tag)); }

    // Touches down and up at a design point, then runs one frame.
    void tapAt(stage::Vec2 p) {
        EngineTest::tap(p);
        frames();
    }
    void tap(int tag) { tapAt(cellCentre(tag)); }

    static std::vector<int> selectionTags() {
        std::vector<int> tags;
        for (const auto& p : GameData::getInstance()->get_ClickPop()) tags.push_back(p->getTag());
        return tags;
    }

    // Tags of the blocks on the layer that show the highlight, in tag order.
    std::vector<int> highlightedTags() const {
        std::vector<int> tags;
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 10; ++c)
                if (Pop* p = pop(r * 100 + c); p && p->getChildByName("clickP")) tags.push_back(r * 100 + c);
        return tags;
    }

    // Effects played since the last call, as asset names (the device hears full paths once an
    // asset is found).
    std::vector<std::string> takeEffects() {
        std::vector<std::string> files;
        for (const auto& request : backend_->recorder().takeRequests())
            if (request.kind == "effect") files.push_back(assetName(request.file));
        return files;
    }

    static std::string assetName(const std::string& file) {
        const size_t at = file.find("pop/");
        return at == std::string::npos ? file : file.substr(at);
    }

    stage::Ptr<HelloWorld> board_;

  private:
    void writeFixtureImages() {
        const std::string images = fixtureDir() + "/pop/images/";
        std::filesystem::create_directories(images + "daoju");
        std::filesystem::create_directories(images + "effect");
        for (int k = 1; k <= 5; ++k)
            stage::testing::writePng(images + "effect/effect" + std::to_string(k) + ".png", 12, 12,
                                     {255, 255, 255, 255});
        const std::vector<std::pair<std::string, std::array<uint8_t, 4>>> blocks = {
            {"blank", {90, 200, 90, 255}},   {"bluk", {70, 120, 230, 255}}, {"red", {230, 70, 70, 255}},
            {"yellow", {240, 210, 60, 255}}, {"zi", {160, 80, 210, 255}},   {"popY", {255, 255, 255, 120}}};
        for (const auto& [name, colour] : blocks)
            stage::testing::writePng(images + name + ".png", 59, 59, colour);
        for (char d = '0'; d <= '9'; ++d)
            stage::testing::writePng(images + d + ".png", 22, 30, {255, 255, 255, 255});
        stage::testing::writePng(images + "t3.png", 120, 34, {255, 230, 120, 255});
        stage::testing::writePng(images + "daoju/jiantou.png", 30, 26, {255, 255, 255, 255});
    }
};
