// Growing a tap into a selection (Logic::add_click_pop) on a full 10 × 10 board: the worst case of
// one colour (every block joins) and a typical random board (every cell tapped in turn).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "board/HelloWorld.h"
#include "board/Logic.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"

namespace {

// A headless engine with a hand-laid 10 × 10 board. Each block's tag is row * 100 + column, both
// counted from 1, so tags run from 101 to 1010 and 505 is row 5, column 5. colourOf is called once
// per cell, row by row, which lets a caller hand out colours from a sequence.
class Board {
  public:
    explicit Board(const std::function<int(int tag)>& colourOf) {
        writeImages();
        stage::Log::setEcho(false);
        director_ = std::make_unique<stage::Director>(
            std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
        director_->files().setSearchPaths({TILEPOP_ASSET_DIR});
        director_->files().setWritablePath(root_ / "data/");
        director_->files().addSearchPath(root_ / "assets");
        scene_ = stage::Scene::create();
        board_ = HelloWorld::create();
        scene_->addChild(board_);
        director_->runWithScene(scene_);
        director_->mainLoop(1.0 / 60);
        // Only the blocks laid out here take part: no dealt board, no periodic steps.
        board_->unscheduleAllCallbacks();
        // Walks a copy of the child list, because removeChild changes the list itself and would
        // upset a loop running over it.
        for (const auto& child : std::vector(board_->getChildren()))
            if (dynamic_cast<Pop*>(child.get())) board_->removeChild(child.get());
        GameData::reset();
        for (int r = 1; r <= 10; ++r) {
            for (int c = 1; c <= 10; ++c) {
                // Example: tag 505 lands at x = 5 * 60 = 300 and y = 200 + 5 * 60 = 500.
                stage::Ptr<Pop> pop = Pop::create(colourOf(r * 100 + c));
                pop->setPosition(c * 60.0f, 200 + r * 60.0f);
                board_->addChild(pop, 1, r * 100 + c);
                GameData::getInstance()->add_onePop_ofAllPop(pop.get());
            }
        }
    }
    ~Board() {
        GameData::reset();
        board_.reset();
        scene_.reset();
        director_.reset();
        // Cleared last, so that lines logged while the engine is torn down go too.
        stage::Log::clear();
    }

    // Clears the previous selection the way a tap on another block does.
    void clearSelection() {
        Logic::getInstance()->changeColor_ofClickPop();
        GameData::getInstance()->remove_allPop_ofClickPop();
        board_->removeOneClickScore();
        stage::Log::clear();
    }

    // Null when no child has the tag or the child is not a Pop. tapGrow passes the result straight
    // on, so its tag must be one that the constructor laid out.
    Pop* pop(int tag) const { return dynamic_cast<Pop*>(board_->getChildByTag(tag)); }

  private:
    void writeImages() {
        const std::string images = root_ / "assets/pop/images/";
        std::filesystem::create_directories(images);
        for (const char* name : {"blank", "bluk", "red", "yellow", "zi", "popY"})
            stage::testing::writePng(images + name + ".png", 59, 59, {200, 100, 50, 255});
        // d is a char, so images + d appends the digit itself: 0.png to 9.png.
        for (char d = '0'; d <= '9'; ++d)
            stage::testing::writePng(images + d + ".png", 22, 30, {255, 255, 255, 255});
        stage::testing::writePng(images + "t3.png", 120, 34, {255, 230, 120, 255});
    }

    // Declared first and so destroyed last: the folder outlives the director that has its paths.
    stage::testing::ScratchDir root_;
    std::unique_ptr<stage::Director> director_;
    stage::Ptr<stage::Scene> scene_;
    stage::Ptr<HelloWorld> board_;
};

// Only the growth from one seeded block is timed. Clearing happens at the start rather than the
// end, so the last selection is still there after the benchmark loop.
void tapGrow(benchmark::State& state, Board& board, int tag) {
    state.PauseTiming();
    board.clearSelection();
    GameData::getInstance()->add_onePop_ofClickPop(board.pop(tag));
    state.ResumeTiming();
    Logic::getInstance()->add_click_pop();
}

void BM_AddClickPopOneColourBoard(benchmark::State& state) {
    Board board([](int) { return 3; });
    for (auto _ : state) tapGrow(state, board, 505);
    // Read after the loop, so it gives the size of the last iteration's selection.
    state.counters["selected"] = GameData::getInstance()->get_ClickPop_size();
}
BENCHMARK(BM_AddClickPopOneColourBoard)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AddClickPopRandomBoard(benchmark::State& state) {
    // The fixed seed gives every repetition the same board. How the distribution maps the
    // generator's numbers is left to the standard library, so figures from different libraries may
    // belong to different boards.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> colour(1, 5);
    Board board([&](int) { return colour(gen); });
    int cell = 0;
    for (auto _ : state) {
        // Turns cell 0 to 99 into a tag: 0 gives 101, 9 gives 110, 10 gives 201 and 99 gives 1010.
        tapGrow(state, board, (cell / 10 + 1) * 100 + cell % 10 + 1);
        cell = (cell + 1) % 100;
    }
}
BENCHMARK(BM_AddClickPopRandomBoard)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
