/*
 * Checks streams driven by engine time: timers, intervals, frame ticks, batching, sampling and
 * routines wrapped as streams. Each test subscribes with callbacks that write to its locals, steps
 * the engine by fixed amounts and compares what has arrived. Since the engine moves on only when
 * stepped, pushing a value before or after a step decides which frame it belongs to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RxTime.h"
#include "engine/routine/Waits.h"
#include "engine/rx/Subject.h"

namespace {

using engine::Engine;
namespace rx = engine::rx;

struct RxTimeTest : ::testing::Test {
    Engine engine;
};

TEST_F(RxTimeTest, TimerEmitsOnceOnItsClock) {
    for (bool realtime : {false, true}) {
        engine.setTimeScale(0.5f);
        int fired = 0;
        bool completed = false;
        auto sub =
            rx::Timer(1.0f, realtime).Subscribe([&fired](rx::Unit) { ++fired; }, [&completed] { completed = true; });
        // At half speed ten steps give 0.5 s of scaled time but 1 s of real time, so the realtime
        // timer has fired by now and the scaled one needs all twenty. The later check also shows
        // that the realtime timer does not repeat.
        engine.StepFrames(10, 0.1f);
        EXPECT_EQ(fired, realtime ? 1 : 0);
        engine.StepFrames(10, 0.1f);
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(completed);
    }
}

TEST_F(RxTimeTest, IntervalKeepsItsPaceAndStopsWhenDisposed) {
    std::vector<std::int64_t> ticks;
    auto sub = rx::Interval(0.25f).Subscribe([&ticks](const std::int64_t& i) { ticks.push_back(i); });
    engine.StepFrames(10, 0.1f);  // 1 s: ticks at 0.25, 0.5, 0.75, 1.0 seen at frame granularity
    // The ticks land in frames 3, 5, 8 and 10. If each period restarted at the frame that noticed
    // it, they would fall at 0.3, 0.6 and 0.9 s and just three would arrive.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2, 3}));
    sub.Dispose();
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(ticks.size(), 4u);
    // Disposing has to end the routine behind the stream, not merely silence the callback.
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RxTimeTest, EveryUpdateTicksOncePerFrame) {
    std::vector<std::int64_t> ticks;
    auto sub = rx::EveryUpdate().Subscribe([&ticks](const std::int64_t& i) { ticks.push_back(i); });
    engine.StepFrames(3, 0.02f);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(RxTimeTest, BatchFrameEmitsAFramesValuesAtItsEnd) {
    rx::Subject<int> source;
    std::vector<std::vector<int>> batches;
    auto sub = rx::BatchFrame(source.AsObservable()).Subscribe([&batches](const std::vector<int>& b) {
        batches.push_back(b);
    });
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_TRUE(batches.empty());
    engine.Step(0.02f);
    engine.Step(0.02f);  // an empty frame emits nothing
    source.OnNext(3);
    engine.Step(0.02f);
    EXPECT_EQ(batches, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    sub.Dispose();
    source.OnNext(4);
    engine.Step(0.02f);
    EXPECT_EQ(batches.size(), 2u);
}

TEST_F(RxTimeTest, SampleEmitsTheLatestValuePerPeriod) {
    rx::Subject<int> source;
    std::vector<int> samples;
    auto sub = rx::Sample(source.AsObservable(), 0.5f).Subscribe([&samples](const int& v) { samples.push_back(v); });
    for (int frame = 1; frame <= 15; ++frame) {
        // The period ending at frame 5 sees 5. By frame 10 the latest value is 7, so 6 is dropped.
        if (frame <= 7) source.OnNext(frame);
        engine.Step(0.1f);
    }
    // Periods end at frames 5, 10 and 15 (values are pushed before each step); the last saw no new value.
    EXPECT_EQ(samples, (std::vector<int>{5, 7}));
}

TEST_F(RxTimeTest, FromRoutineEmitsWhenTheRoutineEnds) {
    int steps = 0;
    int emitted = 0;
    bool completed = false;
    // FromRoutine takes a factory, not a running routine: each subscription calls it and gets a
    // fresh run. steps is shared by those runs.
    auto stream = rx::FromRoutine([&steps]() -> engine::Routine {
        for (int i = 0; i < 3; ++i) {
            co_await engine::NextFrame();
            ++steps;
        }
    });
    auto sub = stream.Subscribe([&emitted](rx::Unit) { ++emitted; }, [&completed] { completed = true; });
    engine.StepFrames(2, 0.02f);
    EXPECT_EQ(emitted, 0);
    engine.Step(0.02f);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(completed);

    // Disposing early stops the routine.
    auto again = stream.Subscribe([&emitted](rx::Unit) { ++emitted; });
    engine.Step(0.02f);
    again.Dispose();
    engine.StepFrames(5, 0.02f);
    // Three steps come from the first run and one from the second before it was disposed. A run
    // cut short emits nothing, so emitted stays at 1.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(emitted, 1);
}

TEST_F(RxTimeTest, FromRoutineReportsFailure) {
    std::exception_ptr error;
    auto sub = rx::FromRoutine([]() -> engine::Routine {
                   // The wait moves the throw into Step, after Subscribe has returned, so the
                   // failure must arrive through the error callback.
                   co_await engine::NextFrame();
                   throw std::runtime_error("bad");
               }).Subscribe([](rx::Unit) {}, [&error](std::exception_ptr e) { error = e; }, [] {});
    engine.Step(0.02f);
    EXPECT_TRUE(error);
}

}  // namespace
