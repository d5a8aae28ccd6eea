// Headless frames of a classic board as the driver runs them, and the share of their time spent
// building draw lists: on a board that waits, and while a 100-block group is removed (bursts,
// score, particles). Each drawn frame's list is built once more, timed, inside the backend; that
// time is the list's cost and is taken out of the frame's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "board/HelloWorld.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"
#include "state/GameData.h"
#include "state/Pop.h"
#include "support/ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The headless backend, timing a second build of every frame's draw list handed to it.
class TimingBackend : public stage::headless::HeadlessBackend {
  public:
    TimingBackend() : HeadlessBackend(stage::Size{640, 1136}) {}
    void present(const stage::DrawList& frame, const stage::Viewport& view) override {
        ++presents;
        const auto t0 = Clock::now();
        scratch_.clear();
        stage::Director::getInstance()->collectDrawList(scratch_);
        listSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        HeadlessBackend::present(frame, view);
    }
    int presents = 0;
    double listSeconds = 0;

  private:
    stage::DrawList scratch_;
};

void boardFrames(benchmark::State& state, bool removing) {
    const stage::testing::ScratchDir root;
    stage::Log::setEcho(false);
    {
        auto owned = std::make_unique<TimingBackend>();
        TimingBackend& backend = *owned;
        stage::Director director(std::move(owned));
        director.files().setSearchPaths({TILEPOP_ASSET_DIR});
        director.files().setWritablePath(root.path());
        GameData::reset();
        UserData::reset();
        HelloWorld::resetClassState();
        GameData::mode = 1;
        director.runWithScene(HelloWorld::createScene());
        for (int i = 0; i < 240; ++i) director.mainLoop(1.0 / 60);  // the level banner has gone
        auto* data = GameData::getInstance();
        double frames = 0;
        backend.presents = 0;
        backend.listSeconds = 0;
        long long count = 0;
        for (auto _ : state) {
            if (removing && data->get_ClickPop_size() == 0) {
                state.PauseTiming();
                GameData::score = 0;  // a game's score, not the sum of thousands of boards
                HelloWorld::getInstance()->add_screen_pop();
                for (const auto& pop : data->get_allPop()) data->add_onePop_ofClickPop(pop.get());
                GameData::is_remove = true;
                GameData::isDie = false;
                stage::Log::clear();
                state.ResumeTiming();
            }
            const auto t0 = Clock::now();
            director.mainLoop(1.0 / 60);
            frames += std::chrono::duration<double>(Clock::now() - t0).count();
            ++count;
        }
        // The frames' own time, without the timed second builds; each built its list once.
        const double own = frames - backend.listSeconds;
        state.counters["drawn_frames_pct"] =
            count > 0 ? 100.0 * backend.presents / static_cast<double>(count) : 0;
        state.counters["draw_list_share_pct"] = own > 0 ? 100 * backend.listSeconds / own : 0;
        state.counters["commands"] = static_cast<double>(backend.lastFrame().commands().size());
        GameData::reset();
    }
    UserData::reset();
    HelloWorld::resetClassState();
    stage::Log::clear();
}

void BM_HeadlessFrameWaitingBoard(benchmark::State& state) {
    boardFrames(state, false);
}
void BM_HeadlessFrameRemovingAGroup(benchmark::State& state) {
    boardFrames(state, true);
}
BENCHMARK(BM_HeadlessFrameWaitingBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrameRemovingAGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
