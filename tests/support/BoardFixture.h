#pragma once
// A headless engine with a board on its running scene, and helpers to tap blocks and run steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "board/HelloWorld.h"
#include "profile/GlobalInfo.h"
#include "profile/UserData.h"
#include "sfunityoffline/control.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/FreshProcess.h"
#include "support/PngFile.h"

class BoardFixture : public FreshProcessTest {
  protected:
    void SetUp() override {
        startGame();
        // A purchase made from a board is journaled in the test's folder, never the home's.
        sfunityoffline::setDataDirectory(dataDir());
        director_->random().seed(1);
        writeFallbackImages();
        director_->files().addSearchPath(fallbackDir());
    }

    void TearDown() override {
        sfunityoffline::reset();
        stopGame();
    }

    // Builds a board of the mode on the running scene and runs one frame.
    HelloWorld* startBoard(int mode) {
        GameData::mode = mode;
        auto scene = HelloWorld::createScene();
        if (director_->getRunningScene()) {
            director_->replaceScene(scene);
        } else {
            director_->runWithScene(scene);
        }
        director_->mainLoop(1.0 / 60);
        return HelloWorld::getInstance();
    }

    // Runs n periodic steps of the board (three frames each).
    void steps(int n = 1) {
        for (int i = 0; i < 3 * n; ++i) director_->mainLoop(1.0 / 60);
    }

    // Runs steps until the level banner has gone and taps are accepted.
    void waitForBanner() {
        for (int i = 0; i < 400 && !(GameData::isCanComplet && board()->showSomeMove.empty()); ++i) steps();
        ASSERT_TRUE(GameData::isCanComplet);
    }

    // Returns the centre of the grid cell.
    static stage::Vec2 cellCentre(int row, int col) {
        return {GameData::startPoint.x + col * (GameData::w + 1),
                GameData::startPoint.y + row * (GameData::h + 1)};
    }

    void tapCell(int row, int col) { tap(cellCentre(row, col)); }

    HelloWorld* board() const { return HelloWorld::getInstance(); }

    Pop* popAt(int row, int col) const { return dynamic_cast<Pop*>(board()->getChildByTag(row * 100 + col)); }

    // Paints the board: rows[0] is the top row (row 10), one character per column, '1'..'5' a
    // colour and '.' no block (the block is removed).
    void paint(const std::vector<std::string>& rows) {
        const int top = static_cast<int>(rows.size());
        auto* data = GameData::getInstance();
        for (int i = 0; i < top; ++i) {
            const int r = top - i;
            for (int c = 1; c <= static_cast<int>(rows[i].size()); ++c) {
                Pop* pop = popAt(r, c);
                if (!pop) continue;
                const char ch = rows[i][c - 1];
                if (ch == '.') {
                    data->remove_onePop_ofAllPop(pop);
                    board()->removeChild(pop);
                    continue;
                }
                if (pop->getISClicked()) pop->change_color();
                pop->setColor(ch - '0');
                pop->setISClicked(true);
                pop->change_color();
            }
        }
    }

    // A board without a move: side neighbours always differ.
    static std::vector<std::string> noMoveRows() {
        std::vector<std::string> rows;
        for (int r = 10; r >= 1; --r) {
            std::string row;
            for (int c = 1; c <= 10; ++c) row += static_cast<char>('1' + (r + 2 * c) % 5);
            rows.push_back(row);
        }
        return rows;
    }

    // Taps a block that has a side neighbour of its colour; false when the board has none.
    bool selectAnyGroup() {
        for (int r = 1; r <= 10; ++r) {
            for (int c = 1; c <= 10; ++c) {
                Pop* pop = popAt(r, c);
                Pop* right = c < 10 ? popAt(r, c + 1) : nullptr;
                Pop* up = r < 10 ? popAt(r + 1, c) : nullptr;
                if (pop && ((right && right->getColor() == pop->getColor()) ||
                            (up && up->getColor() == pop->getColor()))) {
                    tapCell(r, c);
                    return GameData::getInstance()->get_ClickPop_size() >= 2;
                }
            }
        }
        return false;
    }

    std::vector<int> selectionTags() const {
        std::vector<int> tags;
        for (const auto& pop : GameData::getInstance()->get_ClickPop()) tags.push_back(pop->getTag());
        return tags;
    }

    // Tells whether a kept log line is exactly line.
    static bool loggedLine(const std::string& line) {
        auto lines = stage::Log::lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    int childrenTagged(int from, int to) const {
        int n = 0;
        for (const auto& child : board()->getChildren())
            n += child->getTag() >= from && child->getTag() <= to;
        return n;
    }

    std::vector<stage::headless::AudioRequest> sounds() { return backend_->recorder().takeRequests(); }

    static bool played(const std::vector<stage::headless::AudioRequest>& requests, const std::string& file) {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const auto& r) { return r.file.find(file) != std::string::npos; });
    }

    std::string fallbackDir() const { return scratch_ / "assets"; }

    // Images the built asset pack may lack; the pack comes first in the search.
    void writeFallbackImages() const {
        const std::string images = fallbackDir() + "/pop/images/";
        std::filesystem::create_directories(images + "daoju");
        std::filesystem::create_directories(images + "effect");
        auto png = [&](const std::string& name, uint32_t w, uint32_t h) {
            stage::testing::writePng(images + name, w, h, {200, 200, 200, 255});
        };
        for (int k = 1; k <= 5; ++k) png("effect/effect" + std::to_string(k) + ".png", 12, 12);
        for (const char* block : {"blank", "bluk", "red", "yellow", "zi"})
            png(std::string(block) + ".png", 59, 59);
        png("popY.png", 59, 59);
        for (char d = '0'; d <= '9'; ++d) {
            png(std::string(1, d) + ".png", 22, 30);
            png(std::string("b") + d + ".png", 18, 26);
            png(std::string("c") + d + ".png", 26, 36);
        }
        for (const char* caption :
             {"t1", "t2", "t3", "t4", "t5", "defen", "time_text", "last", "award", "tagYes"})
            png(std::string(caption) + ".png", 120, 34);
        png("m.png", 40, 40);
        png("j.png", 30, 30);
        png("t.png", 50, 50);
        png("bg.png", 640, 1136);
        png("bb1.png", 640, 120);
        png("DJ_back.png", 120, 110);
        png("DJ_back1.png", 140, 40);
        for (const char* prop : {"beng33button", "changColorButton", "updataAllColor"})
            png(std::string("daoju/") + prop + ".png", 96, 96);
        for (const char* hint : {"beng33", "changeColorClick", "changeColorText"})
            png(std::string("daoju/") + hint + ".png", 300, 40);
        png("daoju/jiantou.png", 30, 26);
        png("daoju/changeColor.png", 560, 100);
        png("daoju/changeBack.png", 50, 50);
        stage::testing::writePng(fallbackDir() + "/CloseNormal.png", 40, 40, {200, 0, 0, 255});
        stage::testing::writePng(fallbackDir() + "/CloseSelected.png", 40, 40, {200, 0, 0, 255});
    }
};
