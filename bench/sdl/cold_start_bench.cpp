// Cold start to the first drawn frame: the SDL backend on the dummy video driver, a window, the
// board scene built from files, and its first frame drawn (textures and fonts loaded from scratch).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BoardScene.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/sdl/SdlBackend.h"

namespace {

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    bench::imageFolder();
    for (auto _ : state) {
        stage::Director director(std::make_unique<stage::sdl::SdlBackend>());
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
