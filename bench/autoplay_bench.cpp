// Whole-game benchmarks over the real application driven by the autoplay, headless at the fixed frame rate.
// ToppleFrame: one iteration is one frame of a level in play while its line and the stage's own dominoes
// topple (from the tap to the clear), measured over the first levels in turn; the counters give the median and
// 99th percentile in microseconds and the median number of heap allocations. Autoplay60Levels: one iteration is a fresh
// 60-level autoplay run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/FrameReport.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/save/DataFolder.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/progression/SaveDataInstances.h"
#include "game/scenes/GameApplication.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NativeUtils.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"

// Heap allocations are counted by the shared replacement of operator new.
#include "tests/support/AllocationCounter.h"

namespace {

using clackway::AutoplayDriver;
using clackway::GameApplication;

// A fresh data folder and fresh process-wide services, so each run starts like a first install.
void FreshStart(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "clackway-bench" / name;
    std::filesystem::remove_all(folder);
    engine::save::DataFolder::Set(folder);
    clackway::SaveDataInstances::ResetAllForTests();
    platform::AdsKit::Instance().Reset();
    platform::AnalyticsSdk::Instance().Reset();
    clackway::AnalyticsManager::Instance().ResetLevelClock();
    clackway::NativeUtils::ResetPlugin();
    engine::Application::Reset();
    engine::Input::Reset();
    engine::Time::setTimeScale(1.0f);
    // The game's analytics trace lines would swamp the report.
    engine::Log::SetConsoleEnabled(false);
}

using bench::Quantile;

void ToppleFrame(benchmark::State& state) {
    FreshStart("ToppleFrame");
    AutoplayDriver::Options options;
    // More levels than the benchmark can need: it never runs out of toppling frames.
    options.levels = 100000;
    options.maxAttempts = 1 << 30;
    GameApplication application(GameApplication::Options{options.seed});
    AutoplayDriver driver(application, options, [](std::string_view) {});
    driver.Start();

    bool toppling = false;
    auto& bus = application.project().Resolve<engine::di::SignalBus>();
    engine::rx::Subscription started =
        bus.GetStream<clackway::StartTopplingSignal>().Subscribe([&](const auto&) { toppling = true; });
    engine::rx::Subscription cleared =
        bus.GetStream<clackway::LevelClearedSignal>().Subscribe([&](const auto&) { toppling = false; });

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::vector<double> allocs;
    allocs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        while (!toppling)
            if (!driver.Step()) {
                state.SkipWithError("the autoplay ended");
                return;
            }
        const test_support::AllocationCounter counter;
        const auto begin = std::chrono::steady_clock::now();
        driver.Step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        allocs.push_back(static_cast<double>(counter.count()));
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    std::sort(allocs.begin(), allocs.end());
    if (!micros.empty()) {
        state.counters["median_us"] = Quantile(micros, 0.5);
        state.counters["p99_us"] = Quantile(micros, 0.99);
        // Heap allocations of a frame (the driver's own hands included).
        state.counters["median_allocs"] = Quantile(allocs, 0.5);
        state.counters["levels"] = driver.result().cleared;
    }
}
BENCHMARK(ToppleFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void Autoplay60Levels(benchmark::State& state) {
    for (auto _ : state) {
        FreshStart("Autoplay60Levels");
        AutoplayDriver::Options options;
        options.levels = 60;
        GameApplication application(GameApplication::Options{options.seed});
        AutoplayDriver driver(application, options, [](std::string_view) {});
        const AutoplayDriver::Result result = driver.Run();
        if (result.gaveUp || result.cleared != options.levels) {
            state.SkipWithError("the autoplay did not clear 60 levels");
            return;
        }
        state.counters["attempts"] = result.attempts;
    }
}
BENCHMARK(Autoplay60Levels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
