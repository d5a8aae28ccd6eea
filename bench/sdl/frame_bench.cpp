// Frame time of a full board scene drawn with the software renderer at 640 × 1136.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BoardScene.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/sdl/Offscreen.h"

namespace {

void BM_BoardFrameSoftware(benchmark::State& state) {
    stage::Log::setEcho(false);
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>());
    director.runWithScene(bench::boardScene());
    stage::sdl::Offscreen canvas(640, 1136);
    stage::DrawList warm;
    director.collectDrawList(warm);
    canvas.render(warm, director.getVisibleSize());  // textures decoded before timing
    for (auto _ : state) {
        stage::DrawList list;
        director.collectDrawList(list);
        canvas.render(list, director.getVisibleSize());
        benchmark::DoNotOptimize(canvas.pixel(320, 568));
        state.counters["commands"] = static_cast<double>(list.commands().size());
    }
}
BENCHMARK(BM_BoardFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
