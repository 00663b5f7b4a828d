// The frame limiter over a fake clock: frames keep the target cadence even when sleeps overshoot, a late frame
// restarts the cadence instead of a burst of short frames, and no target means no sleep.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/window/FrameLimiter.h"

namespace {

using namespace std::chrono_literals;
using engine::window::FrameLimiter;
using Duration = FrameLimiter::Duration;

// Time moves only when the loop works or sleeps; every sleep overshoots by a fixed amount, as real ones do.
class FakeClock final : public FrameLimiter::IClock {
public:
    explicit FakeClock(Duration overshoot = 0ns) : _overshoot(overshoot) {}
    Duration Now() override { return _now; }
    void SleepFor(Duration duration) override {
        sleeps.push_back(duration);
        _now += duration + _overshoot;
    }
    void Work(Duration duration) { _now += duration; }

    std::vector<Duration> sleeps;

private:
    Duration _now = 1s;
    Duration _overshoot;
};

constexpr Duration PERIOD_60 = Duration(1'000'000'000 / 60);

TEST(FrameLimiter, SleepsToTheTargetRateAndAbsorbsOvershoot) {
    FakeClock clock(1ms);
    FrameLimiter limiter(clock);
    EXPECT_EQ(limiter.EndFrame(60), 0ns);
    EXPECT_TRUE(clock.sleeps.empty());

    const Duration start = clock.Now();
    constexpr int FRAMES = 120;
    std::vector<Duration> lengths;
    for (int i = 0; i < FRAMES; ++i) {
        clock.Work(5ms);
        lengths.push_back(limiter.EndFrame(60));
    }
    // The first sleep overshoots; every later one is shortened by the overshoot so the slots stay on the cadence.
    EXPECT_EQ(lengths.front(), PERIOD_60 + 1ms);
    for (int i = 1; i < FRAMES; ++i) EXPECT_EQ(lengths[static_cast<std::size_t>(i)], PERIOD_60) << "frame " << i;
    EXPECT_EQ(clock.Now() - start, PERIOD_60 * FRAMES + 1ms);
    EXPECT_EQ(clock.sleeps[1], PERIOD_60 - 5ms - 1ms);
}

TEST(FrameLimiter, ALateFrameRestartsTheCadenceWithoutABurst) {
    FakeClock clock;
    FrameLimiter limiter(clock);
    static_cast<void>(limiter.EndFrame(50));
    clock.Work(100ms);  // a stall of five periods
    EXPECT_EQ(limiter.EndFrame(50), 100ms);
    EXPECT_TRUE(clock.sleeps.empty());
    // The next frame gets a whole period again rather than running at once to make up the lost slots.
    clock.Work(2ms);
    EXPECT_EQ(limiter.EndFrame(50), 20ms);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 18ms);
}

TEST(FrameLimiter, NoTargetRateNeverSleeps) {
    for (const std::int32_t rate : {-1, 0}) {
        FakeClock clock;
        FrameLimiter limiter(clock);
        static_cast<void>(limiter.EndFrame(rate));
        clock.Work(3ms);
        EXPECT_EQ(limiter.EndFrame(rate), 3ms) << rate;
        clock.Work(1ms);
        EXPECT_EQ(limiter.EndFrame(rate), 1ms) << rate;
        EXPECT_TRUE(clock.sleeps.empty()) << rate;
    }
}

TEST(FrameLimiter, PacedRateFollowsVerticalSyncThenTheTarget) {
    struct Case {
        std::int32_t target, vSync, refresh, paced;
    };
    for (const Case c : {Case{60, 0, 144, 60}, Case{-1, 0, 144, 0}, Case{0, 0, 60, 0}, Case{30, 1, 144, 144},
                         Case{-1, 2, 120, 60}, Case{-1, 1, 0, 60}, Case{-1, 4, 3, 1}})
        EXPECT_EQ(FrameLimiter::PacedRate(c.target, c.vSync, c.refresh), c.paced)
            << c.target << " " << c.vSync << " " << c.refresh;
}

}  // namespace
