#pragma once
// How the benchmarks report per-frame times: the median, 99th percentile and worst of the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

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

}  // namespace bench
