// One board step (the removal step plus the particle step) in its worst cases: removing from a
// 100-block selection, a collapse that moves every column (with and without a new best to store),
// the collapse after a big group that shows the praise, the step that ends a level with its verdict
// dialog, and 300 live particles.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "board/HelloWorld.h"
#include "main/ProcessState.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/Effect.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/ScratchDir.h"

namespace {

// A classic board on a headless engine whose periodic steps are driven by hand.
class Bench {
  public:
    Bench() {
        stage::Log::setEcho(false);
        director_ = std::make_unique<stage::Director>(
            std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
        director_->files().setSearchPaths({TILEPOP_ASSET_DIR});
        director_->files().setWritablePath(root_.path());
        resetProcessState();
        GameData::mode = 1;
        director_->runWithScene(HelloWorld::createScene());
        director_->mainLoop(1.0 / 60);
        board_ = HelloWorld::getInstance();
        board_->unscheduleAllCallbacks();
        board_->showSomeMove.clear();
    }
    ~Bench() {
        resetProcessState();
        director_.reset();
        stage::Log::clear();
    }

    HelloWorld& board() { return *board_; }

    // Deals a fresh board of one colour (or random colours with colour 0).
    void deal(int colour) {
        GameData::isPlayToMoney = false;
        GameData::is_remove = false;
        board_->add_screen_pop();
        if (colour == 0) return;
        for (const auto& pop : GameData::getInstance()->get_allPop()) {
            pop->setColor(colour);
            pop->setISClicked(true);
            pop->change_color();
        }
    }

    void step() {
        board_->remove_clicked_pop(0.05f);
        board_->moveEffectAll(0.05f);
    }

    void stageSteps() { stage::Log::clear(); }

    // Removes what the steps added to the running scene and the board since `sceneKids`/`boardKids`.
    void dropAdded(size_t sceneKids, size_t boardKids) {
        auto* scene = director_->getRunningScene();
        while (scene->getChildrenCount() > sceneKids) scene->getChildren().back()->removeFromParent();
        while (board_->getChildrenCount() > boardKids) board_->getChildren().back()->removeFromParent();
    }

    stage::Scene& scene() { return *director_->getRunningScene(); }

    // Leaves the bottom row and the first column empty so that every block has to move.
    void clearBottomRowAndFirstColumn() {
        auto* data = GameData::getInstance();
        for (const auto& pop : data->get_allPop()) {
            if (pop->getTag() / 100 == 1 || pop->getTag() % 100 == 1) {
                data->remove_onePop_ofAllPop(pop.get());
                board_->removeChild(pop.get());
            }
        }
        data->remove_allPop_ofClickPop();
    }

  private:
    stage::testing::ScratchDir root_;
    std::unique_ptr<stage::Director> director_;
    HelloWorld* board_ = nullptr;
};

void BM_StepRemovingFromAHundredBlockSelection(benchmark::State& state) {
    Bench bench;
    auto* data = GameData::getInstance();
    for (auto _ : state) {
        if (data->get_ClickPop_size() == 0) {
            state.PauseTiming();
            bench.deal(2);
            for (const auto& pop : data->get_allPop()) data->add_onePop_ofClickPop(pop.get());
            GameData::is_remove = true;
            bench.stageSteps();
            state.ResumeTiming();
        }
        bench.step();
    }
}
BENCHMARK(BM_StepRemovingFromAHundredBlockSelection);

// With raise set, each collapse follows a new classic best and so stores it (a settings flush).
void collapseEveryColumn(benchmark::State& state, bool raise) {
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        if (raise) {
            GameData::score += 5;
            bench.board().add_score(bench.board().score_point);
        }
        bench.deal(0);
        bench.clearBottomRowAndFirstColumn();
        GameData::isDie = false;
        GameData::is_remove = true;
        bench.stageSteps();
        state.ResumeTiming();
        bench.step();
    }
}

void BM_StepCollapsingEveryColumn(benchmark::State& state) {
    collapseEveryColumn(state, false);
}
BENCHMARK(BM_StepCollapsingEveryColumn);

// The collapse after a group of more than five: the praise animation is loaded and started too.
void BM_StepCollapsingWithPraise(benchmark::State& state) {
    Bench bench;
    const size_t sceneKids = bench.scene().getChildrenCount();
    for (auto _ : state) {
        state.PauseTiming();
        bench.deal(0);
        const size_t boardKids = bench.board().getChildrenCount();
        bench.clearBottomRowAndFirstColumn();
        bench.dropAdded(sceneKids, boardKids);
        bench.board().index_ = 6;
        GameData::isDie = false;
        GameData::is_remove = true;
        bench.stageSteps();
        state.ResumeTiming();
        bench.step();
        if (bench.scene().getChildrenCount() == sceneKids) state.SkipWithError("no praise was shown");
    }
}
BENCHMARK(BM_StepCollapsingWithPraise);

// The step that ends a classic level: the best score is stored and the verdict dialog opens.
void BM_StepEndingTheLevel(benchmark::State& state) {
    Bench bench;
    const size_t sceneKids = bench.scene().getChildrenCount();
    const size_t boardKids = bench.board().getChildrenCount();
    int score = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        bench.dropAdded(sceneKids, boardKids);
        GameData::guanka = 1;
        GameData::score = ++score;
        bench.board().add_score(bench.board().score_point);  // a new best, so the step stores it
        bench.stageSteps();
        state.ResumeTiming();
        bench.board().dieAccountCheck(0);
        if (bench.board().getChildrenCount() == boardKids) state.SkipWithError("no verdict dialog opened");
    }
}
// The store waits on the disk, so wall time is what a frame loses.
BENCHMARK(BM_StepEndingTheLevel)->UseRealTime();

void BM_StepCollapsingEveryColumnAfterANewBest(benchmark::State& state) {
    collapseEveryColumn(state, true);
}
// The store waits on the disk, so wall time is what a frame loses.
BENCHMARK(BM_StepCollapsingEveryColumnAfterANewBest)->UseRealTime();

void BM_StepMovingThreeHundredParticles(benchmark::State& state) {
    Bench bench;
    auto* data = GameData::getInstance();
    for (auto _ : state) {
        if (data->getAllEffect().size() < 300) {
            state.PauseTiming();
            while (data->getAllEffect().size() < 300) {
                const size_t before = data->getAllEffect().size();
                bench.board().addEffectRomve({320, 500}, 3, 1 + static_cast<int>(before % 5));
                if (data->getAllEffect().size() == before) {
                    state.SkipWithError("no particle could be made (is the asset pack built?)");
                    return;
                }
            }
            bench.stageSteps();
            state.ResumeTiming();
        }
        bench.step();
    }
}
BENCHMARK(BM_StepMovingThreeHundredParticles);

}  // namespace
