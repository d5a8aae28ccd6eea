// Frame time of a full board scene drawn with the software renderer at 640 × 1136, and of its parts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BoardScene.h"
#include "FrameTimes.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/sdl/Offscreen.h"

namespace {

// Draws the board frame, keeping only the commands whose image name contains `part` ("" keeps all).
void drawBoard(benchmark::State& state, const std::string& part, bool turnedParticles = false) {
    stage::Log::setEcho(false);
    stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
    // The director only supplies draw lists here; the canvas does the drawing. No mainLoop call
    // runs between iterations, so the scene is not stepped while it is measured.
    director.runWithScene(bench::boardScene(turnedParticles));
    stage::sdl::Offscreen canvas(640, 1136);
    stage::DrawList warm;
    director.collectDrawList(warm);
    canvas.render(warm, director.getVisibleSize());  // textures and text made before timing
    bench::FrameTimes times;
    for (auto _ : state) {
        times.start();
        // The whole scene is collected and filtered inside the timed span whatever the part, so
        // each partial figure also carries that shared cost, and the partial figures do not add up
        // to the full frame.
        stage::DrawList all, list;
        director.collectDrawList(all);
        for (const auto& cmd : all.commands()) {
            const std::string& image = cmd.image;
            // A substring match, so "star" takes star0.png to star4.png together.
            if (part.empty() || image.find(part) != std::string::npos) list.add(cmd);
        }
        canvas.render(list, director.getVisibleSize());
        // Reads the canvas's middle pixel so that the drawing has a used result.
        benchmark::DoNotOptimize(canvas.pixel(320, 568));
        // Stops before the counter is written, which keeps that write out of the percentiles,
        // though not out of the library's own mean.
        times.stop();
        state.counters["commands"] = static_cast<double>(list.commands().size());
    }
    times.report(state);
}

void BM_BoardFrameSoftware(benchmark::State& state) {
    drawBoard(state, "");
}
void BM_BackgroundOnly(benchmark::State& state) {
    drawBoard(state, "bg.png");
}
void BM_BlocksOnly(benchmark::State& state) {
    drawBoard(state, "block");
}
void BM_ParticlesOnly(benchmark::State& state) {
    drawBoard(state, "star");
}
// Differs from BM_ParticlesOnly only in the stars' rotation, so the gap between the two is the
// cost of turning.
void BM_TurnedParticlesOnly(benchmark::State& state) {
    drawBoard(state, "star", true);
}
// The longer minimum time gathers more frames for the percentiles.
BENCHMARK(BM_BoardFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlocksOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedParticlesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
