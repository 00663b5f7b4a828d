/*
 * Drives a TweenRunner by hand and checks what its tweens write and when their callbacks run. To
 * registers a tween on the runner and returns a handle; Update then takes a scaled and an unscaled
 * time step, reads the start value through the getter and writes through the setter. Most tests
 * share a fixture holding one runner, one float and a completion count. Much of the rest concerns
 * handles, which must turn harmless once their tween ends, is killed or loses its runner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::To;
using engine::tween::Tween;
using engine::tween::TweenRunner;

namespace {
// A float driven by a linear tween on a runner the test steps itself.
struct TweenFixture : ::testing::Test {
    TweenRunner runner;
    float value = 0.0f;
    int completed = 0;

    // Every tween made here writes the same value and counts in the same completed, so tests that
    // run two tweens at once give the other its own variable.
    Tween Start(float end, float duration) {
        Tween t = To(
            runner, [this] { return value; }, [this](float v) { value = v; }, end, duration);
        t.SetEase(Ease::Linear).OnComplete([this] { ++completed; });
        return t;
    }
    // Passes the same step as scaled and unscaled time; a test that must tell them apart calls
    // runner.Update itself.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runner.Update(dt, dt);
    }
};
}  // namespace

TEST_F(TweenFixture, RunsToTheEndCompletesOnceAndGoesStale) {
    Tween t = Start(10.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Step(0.5f);  // overshooting time lands exactly on the end
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Step(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runner.activeCount(), 0u);
    // The setters still return a usable handle when stale, so the chain runs through without a
    // check, and Kill(true) does not complete a second time.
    t.SetEase(Ease::InQuad).Play().Kill(true);  // stale: no effect
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    Tween t = To(
        runner, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Step(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenFixture, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each 0.5 s step of a 1 s tween 0 -> 10
    };
    // A cycle boundary already belongs to the next cycle: Restart shows 0 after 1 s, not 10. Only
    // the last cycle rests on its own end, which for Yoyo is 0 after an even number of loops and
    // 10 after an odd one. The repeated last number shows that nothing is written after
    // completion.
    const Case cases[] = {
        {LoopType::Restart, 2, {5.0f, 0.0f, 5.0f, 10.0f, 10.0f}},
        {LoopType::Yoyo, 2, {5.0f, 10.0f, 5.0f, 0.0f, 0.0f}},
        {LoopType::Yoyo, 3, {5.0f, 10.0f, 5.0f, 0.0f, 5.0f, 10.0f, 10.0f}},
        {LoopType::Yoyo, -1, {5.0f, 10.0f, 5.0f, 0.0f, 5.0f, 10.0f, 5.0f, 0.0f, 5.0f}},
    };
    for (const auto& c : cases) {
        // The tween takes its start from value, so a leftover from the previous case would shift
        // the whole sequence.
        value = 0.0f;
        completed = 0;
        Tween t = Start(10.0f, 1.0f);
        t.SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            Step(0.5f);
            seen.push_back(value);
        }
        // Exact comparison of floats works because the steps and all expected values are exactly
        // representable.
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
        EXPECT_EQ(t.IsActive(), c.loops < 0);
        // Stops an endless tween, which would otherwise go on writing value; for the finite cases
        // the handle is already stale.
        t.Kill();
    }
}

TEST_F(TweenFixture, DelayWaitsAndReadsTheStartValueWhenItStarts) {
    Tween t = Start(10.0f, 1.0f);
    t.SetDelay(0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 6.0f;  // moved by someone else during the delay
    Step(0.5f);    // 0.25 of delay left, 0.25 s of tween
    // A quarter of the way from 6 to 10 is 7; a start value read at creation would have given 2.5.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_THROW(t.SetDelay(-1.0f), engine::ArgumentOutOfRangeError);
    // -1 means endless, so the first refused loop count is -2.
    EXPECT_THROW(t.SetLoops(-2), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Start(1.0f, -1.0f), engine::ArgumentOutOfRangeError);
}

TEST_F(TweenFixture, RealtimeTweensUseUnscaledTime) {
    Tween scaled = Start(10.0f, 1.0f);
    float other = 0.0f;
    Tween realtime = To(
        runner, [&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f);
    realtime.SetEase(Ease::Linear).SetUpdate(true);
    runner.Update(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(other, 5.0f);
}

TEST_F(TweenFixture, PausePlayAndKill) {
    Tween t = Start(10.0f, 1.0f);
    Step(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Time spent paused is dropped, not made up later: after Play another 0.25 s leads to 5, not
    // to 10.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);

    // A plain Kill leaves the value where it is and skips the completion callback.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completed, 0);

    value = 0.0f;
    Tween yoyo = Start(10.0f, 1.0f);
    yoyo.SetLoops(2, LoopType::Yoyo);
    Step(0.5f);
    yoyo.Kill(true);  // jumps to the end state of the last cycle: back at the start
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);

    value = 3.0f;
    Tween delayed = Start(10.0f, 1.0f);
    delayed.SetDelay(5.0f);
    delayed.Kill(true);  // never started: still ends at its end value
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenFixture, OnCompleteReplacesAndOnUpdateFollowsEveryWrite) {
    Tween t = Start(1.0f, 1.0f);
    int other = 0, updates = 0;
    t.OnComplete([&] { ++other; }).OnUpdate([&] { ++updates; });
    Step(0.5f, 3);
    // Start had installed a callback that counts in completed; the later OnComplete replaced it,
    // so only other rises.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other, 1);
    // Two of the three steps write, at 0.5 s and at 1 s; by the third the tween is gone.
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenFixture, CallbacksMayKillStartAndReplaceTweens) {
    Tween t = Start(10.0f, 1.0f);
    Tween second;
    float secondValue = 0.0f;
    t.OnComplete([&] {
        // The handle is already inactive when its completion callback runs, so code in the
        // callback sees the tween as finished.
        EXPECT_FALSE(t.IsActive());
        // A tween started here advances from the next update on.
        second = To(
            runner, [&] { return secondValue; }, [&](float v) { secondValue = v; }, 1.0f, 1.0f);
        second.SetEase(Ease::Linear);
        // Starts many tweens while the runner is still inside Update, so its bookkeeping must
        // stand growth in the middle of a pass.
        for (int i = 0; i < 20; ++i)
            To(
                runner, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f);
    });
    Step(1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(secondValue, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(secondValue, 0.5f);

    int updates = 0;
    Tween self = Start(10.0f, 1.0f);
    // The callback replaces itself while running, so the runner must keep the running one alive
    // until it returns. Step one adds 1, step two adds 100 and kills the tween, step three adds
    // nothing: 101.
    self.OnUpdate([&] {
        ++updates;
        self.OnUpdate([&] {
            updates += 100;
            self.Kill();
        });
    });
    Step(0.1f, 3);
    EXPECT_EQ(updates, 101);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenFixture, StaleHandlesDoNotReachTheTweenReusingTheirSlot) {
    Tween old = Start(10.0f, 1.0f);
    old.Kill();
    float other = 0.0f;
    Tween fresh = To(
        runner, [&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f);
    // If the new tween sits in the freed slot, the slot alone cannot tell the two handles apart;
    // these calls must still miss it.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(old == fresh);
}

TEST_F(TweenFixture, IntAndVectorTweens) {
    int count = 0;
    // Integers are interpolated as fractions and rounded half to even. The samples 2.5 -> 2 and
    // 3.5 -> 4 together rule out truncation, which gives 3 for the second, and rounding halves up,
    // which gives 3 for the first.
    Tween i = To(
        runner, [&] { return count; }, [&](int v) { count = v; }, 5, 1.0f);
    i.SetEase(Ease::Linear);
    glm::vec3 pos(0.0f);
    Tween v = To(
        runner, [&] { return pos; }, [&](glm::vec3 p) { pos = p; }, glm::vec3(2.0f, -4.0f, 8.0f), 1.0f);
    v.SetEase(Ease::Linear);
    Step(0.5f);  // 2.5 rounds to the even 2
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(pos.y, -2.0f);
    Step(0.2f);  // 3.5 -> 4
    EXPECT_EQ(count, 4);
    Step(1.0f);
    EXPECT_EQ(count, 5);
    EXPECT_FLOAT_EQ(pos.z, 8.0f);
}

TEST(TweenRunner, HandlesOutliveTheirRunnerSafely) {
    Tween t;
    {
        TweenRunner runner;
        float x = 0.0f;
        t = To(
            runner, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
        // Killing with completion writes the end value, hence x is 1 without any Update.
        runner.KillAll(true);
        EXPECT_FLOAT_EQ(x, 1.0f);
        // This tween is still active when the scope ends. x is declared after the runner and so
        // destroyed before it, which means the runner's destructor must not call the setter.
        t = To(
            runner, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
}
