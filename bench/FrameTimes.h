#pragma once
// Per-iteration times of a benchmark loop, reported as percentile counters beside the mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class FrameTimes {
  public:
    void start() { begin_ = std::chrono::steady_clock::now(); }
    void stop() {
        times_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin_).count());
    }
    // Adds p50, p90, p99 and max (milliseconds) to the benchmark's counters.
    void report(benchmark::State& state) {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        auto at = [&](double q) {
            return times_[static_cast<size_t>(q * static_cast<double>(times_.size() - 1))];
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p90_ms"] = at(0.90);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = times_.back();
    }

  private:
    std::chrono::steady_clock::time_point begin_;
    std::vector<double> times_;
};

}  // namespace bench
