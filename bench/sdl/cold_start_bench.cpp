// Cold start to the first drawn frame: the SDL backend on the dummy video driver, a window, the
// board scene built from files, and its first frame drawn (textures and fonts loaded from scratch).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BoardScene.h"
#include "FrameTimes.h"
#include "main/AppDelegate.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/sdl/SdlBackend.h"
#include "support/ScratchDir.h"

namespace {

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    bench::imageFolder();
    for (auto _ : state) {
        stage::Director director(std::make_unique<stage::sdl::SdlBackend>());
        director.files().setSearchPaths({TILEPOP_ASSET_DIR});
        auto view = stage::RenderView::create("My Game");
        director.setOpenGLView(view);
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::FixedHeight);
        director.runWithScene(bench::boardScene());
        director.mainLoop(1.0 / 60);
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace

namespace {

// The desktop program's start: the SDL backend, the game's launch sequence (window, title scene from
// its layout, music) and the first frame drawn.
void BM_GameColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    const stage::testing::ScratchDir scratch;
    const std::string data = scratch / "data";
    for (auto _ : state) {
        stage::Director director(std::make_unique<stage::sdl::SdlBackend>());
        director.files().setSearchPaths({TILEPOP_ASSET_DIR});
        director.files().setWritablePath(data);
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) state.SkipWithError("the game did not start");
        director.mainLoop(1.0 / 60);
    }
}
BENCHMARK(BM_GameColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The same start timed to the first drawn frame only, as a player waits for it: the teardown of
// each start (the audio and payment threads joined, the profile flushed) is not counted. Each start
// is a fresh install on a fresh data folder; p50 / p90 over the starts.
void BM_GameLaunchUntilFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    bench::FrameTimes times;
    for (auto _ : state) {
        const stage::testing::ScratchDir scratch;
        const auto begin = std::chrono::steady_clock::now();
        times.start();
        {
            stage::Director director(std::make_unique<stage::sdl::SdlBackend>());
            director.files().setSearchPaths({TILEPOP_ASSET_DIR});
            director.files().setWritablePath(scratch / "data");
            AppDelegate app;
            if (!app.applicationDidFinishLaunching()) state.SkipWithError("the game did not start");
            director.mainLoop(1.0 / 60);
            times.stop();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
    }
    times.report(state);
}
BENCHMARK(BM_GameLaunchUntilFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
