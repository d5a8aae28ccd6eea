// Flush of a settings store the size of the player profile (20 keys), as every profile change does:
// back to back, and at most once a frame as the game does it. Each flush's time is the time the
// frame waits for it; the counters give its percentiles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "FrameTimes.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "support/ScratchDir.h"

namespace {

void flushes(benchmark::State& state, std::chrono::microseconds gap) {
    stage::Log::setEcho(false);
    stage::testing::ScratchDir dir(std::filesystem::current_path());
    stage::UserDefault store(dir / stage::UserDefault::kFileName);
    for (int k = 0; k < 14; ++k) store.setIntegerForKey("Counter" + std::to_string(k), 1000 + k);
    for (int k = 0; k < 4; ++k) store.setBoolForKey("Flag" + std::to_string(k), k % 2 == 0);
    store.setStringForKey("LastLoadDay", "20260105");
    int gems = 36;
    bench::FrameTimes times;
    for (auto _ : state) {
        times.start();
        store.setIntegerForKey("UserStone", ++gems);
        if (!store.flush()) state.SkipWithError("flush failed");
        times.stop();
        if (gap.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(gap);
            state.ResumeTiming();
        }
    }
    times.report(state);
}

void StoreFlush20Keys(benchmark::State& state) {
    flushes(state, std::chrono::microseconds(0));
}
BENCHMARK(StoreFlush20Keys)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void StoreFlushOncePerFrame(benchmark::State& state) {
    flushes(state, std::chrono::microseconds(16667));
}
BENCHMARK(StoreFlushOncePerFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
