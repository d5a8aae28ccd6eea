// Flush of a settings store the size of the player profile (20 keys), as every profile change does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "BenchDir.h"
#include "FrameTimes.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"

namespace {

void StoreFlush20Keys(benchmark::State& state) {
    stage::Log::setEcho(false);
    BenchDir dir;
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
    }
    times.report(state);
}
BENCHMARK(StoreFlush20Keys)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same store flushed as the game does it, at most once a frame: the time the frame waits.
void StoreFlushOncePerFrame(benchmark::State& state) {
    stage::Log::setEcho(false);
    BenchDir dir;
    stage::UserDefault store(dir / stage::UserDefault::kFileName);
    for (int k = 0; k < 14; ++k) store.setIntegerForKey("Counter" + std::to_string(k), 1000 + k);
    store.setStringForKey("LastLoadDay", "20260105");
    int gems = 36;
    bench::FrameTimes times;
    for (auto _ : state) {
        times.start();
        store.setIntegerForKey("UserStone", ++gems);
        if (!store.flush()) state.SkipWithError("flush failed");
        times.stop();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(StoreFlushOncePerFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
