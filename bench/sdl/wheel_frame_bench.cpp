// The lucky wheel's frame with the software renderer at 640 × 1136: the ring, the prize cells and
// the dimming mask, a 4 × 4 one-colour image scaled over the whole screen. Peak memory is the
// process's resident high-water mark, reset before the timed frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameTimes.h"
#include "profile/UserData.h"
#include "rewards/TurntableSystem.h"
#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/headless/HeadlessBackend.h"
#include "stage/sdl/Offscreen.h"
#include "state/GameData.h"
#include "support/ScratchDir.h"

namespace {

// Returns a "VmHWM:" / "VmRSS:" figure of /proc/self/status in megabytes.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_WheelFrameSoftware(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    stage::Log::setEcho(false);
    const stage::testing::ScratchDir root;
    {
        stage::Director director(std::make_unique<stage::headless::HeadlessBackend>(stage::Size{640, 1136}));
        director.files().setSearchPaths({TILEPOP_ASSET_DIR});
        director.files().setWritablePath(root.path());
        GameData::reset();
        UserData::reset();
        auto wheel = TurntableSystem::create();
        if (!wheel) {
            state.SkipWithError("the wheel could not be built (is the asset pack built?)");
            return;
        }
        auto scene = stage::Scene::create();
        scene->addChild(wheel);
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60);
        stage::DrawList frame;
        director.collectDrawList(frame);
        stage::sdl::Offscreen canvas(640, 1136);
        canvas.render(frame, director.getVisibleSize());  // textures made before timing
        const double before = statusMegabytes("VmRSS:");
        resetPeakMemory();
        bench::FrameTimes times;
        for (auto _ : state) {
            times.start();
            canvas.render(frame, director.getVisibleSize());
            benchmark::DoNotOptimize(canvas.pixel(320, 568));
            times.stop();
        }
        times.report(state);
        state.counters["rss_before_MB"] = before;
        state.counters["peak_MB"] = statusMegabytes("VmHWM:");
        GameData::reset();
        UserData::reset();
    }
}
BENCHMARK(BM_WheelFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
