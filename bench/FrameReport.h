#pragma once
// How the benchmarks time and report frames: the median, 99th percentile and worst of the timed frames, and the
// heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace bench {

// The value at fraction q (0..1) of a sorted, non-empty list.
inline double Quantile(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

// Sorts the frame times (microseconds) and reports median_us, p99_us and worst_us; nothing for no frames.
inline void ReportFrames(benchmark::State& state, std::vector<double>& frameMicros) {
    if (frameMicros.empty()) return;
    std::sort(frameMicros.begin(), frameMicros.end());
    state.counters["median_us"] = Quantile(frameMicros, 0.5);
    state.counters["p99_us"] = Quantile(frameMicros, 0.99);
    state.counters["worst_us"] = frameMicros.back();
}

// Runs `frame` once per benchmark iteration, timing it and counting its heap allocations, then reports the frame
// times and allocs_per_frame. `expectedFrames` sizes the list up front, so that timing allocates nothing.
template <typename Frame>
void TimeFrames(benchmark::State& state, std::size_t expectedFrames, Frame&& frame) {
    std::vector<double> micros;
    micros.reserve(expectedFrames);
    long long allocated = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocated += counter.count();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!micros.empty())
        state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(micros.size());
    ReportFrames(state, micros);
}

}  // namespace bench
