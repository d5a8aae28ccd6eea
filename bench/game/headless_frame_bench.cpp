// A headless frame of a dealt classic board, and the share of it spent building the draw list.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "board/GameData.h"
#include "board/HelloWorld.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/DrawList.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/headless/HeadlessBackend.h"

namespace {

void BM_HeadlessBoardFrame(benchmark::State& state) {
    char pattern[] = "/tmp/tilepop-headless-bench-XXXXXX";
    const std::string root = mkdtemp(pattern);
    stage::Log::setEcho(false);
    {
        stage::Director director(std::make_unique<stage::headless::HeadlessBackend>());
        director.files().setWritablePath(root);
        GameData::reset();
        UserData::reset();
        HelloWorld::resetClassState();
        GameData::mode = 1;
        director.runWithScene(HelloWorld::createScene());
        for (int i = 0; i < 120; ++i) director.mainLoop(1.0 / 60);
        using Clock = std::chrono::steady_clock;
        double frames = 0, lists = 0;
        stage::DrawList list;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            director.mainLoop(1.0 / 60);
            const auto t1 = Clock::now();
            list.clear();
            director.collectDrawList(list);
            const auto t2 = Clock::now();
            frames += std::chrono::duration<double>(t1 - t0).count();
            lists += std::chrono::duration<double>(t2 - t1).count();
        }
        state.counters["draw_list_share_pct"] = frames > 0 ? 100 * lists / frames : 0;
        state.counters["commands"] = static_cast<double>(list.commands().size());
        GameData::reset();
    }
    UserData::reset();
    HelloWorld::resetClassState();
    stage::Log::clear();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_HeadlessBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
