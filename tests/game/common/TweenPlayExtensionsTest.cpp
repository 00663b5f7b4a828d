/*
 * Checks a stream that plays a tween when subscribed to, emits it at the end and kills it when
 * disposed early. The fixture's tween writes to a shared value, and Play records what the stream
 * emits, so each test can compare the motion with the notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/common/TweenPlayExtensions.h"

namespace clackway {
namespace {

using engine::tween::Ease;
using engine::tween::Tween;

struct TweenPlayExtensionsTest : ::testing::Test {
    engine::Engine engine;
    float value = 0.0f;
    std::vector<Tween> emitted;
    int completed = 0;

    Tween PausedTween() {
        // Both lambdas work on the fixture's value, which goes linearly from 0 to 10 in one second
        // once played.
        Tween t = engine::tween::To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f);
        t.SetEase(Ease::Linear).Pause();
        return t;
    }
    engine::rx::Subscription Play(Tween t, bool complete = false) {
        return TweenPlayExtensions::PlayAsync(t, complete)
            .Subscribe([this](const Tween& tw) { emitted.push_back(tw); }, [this] { ++completed; });
    }
};

TEST_F(TweenPlayExtensionsTest, PlaysOnSubscriptionAndEmitsTheTweenOnceAtItsEnd) {
    Tween t = PausedTween();
    int earlier = 0;
    t.OnComplete([&earlier] { ++earlier; });
    auto stream = TweenPlayExtensions::PlayAsync(t, false);
    engine.StepFrames(5, 0.1f);
    EXPECT_EQ(value, 0.0f);  // nothing until subscribed

    auto subscription = Play(t);
    // Twelve steps make 1.2 s, past the one second the tween lasts, so rounding of the step cannot
    // leave it unfinished.
    engine.StepFrames(12, 0.1f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], t);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(earlier, 0);  // the stream's callback replaced it
}

TEST_F(TweenPlayExtensionsTest, DisposingKillsTheTweenWhereItIs) {
    Tween t = PausedTween();
    auto subscription = Play(t);
    // After 0.4 s the value is partway, which makes both a stop and a jump to the end visible.
    engine.StepFrames(4, 0.1f);
    const float reached = value;
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 10.0f);
    subscription.Dispose();
    EXPECT_FALSE(t.IsActive());
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(value, reached);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenPlayExtensionsTest, DisposingWithCompleteJumpsToTheEndWithoutEmitting) {
    Tween t = PausedTween();
    auto subscription = Play(t, true);
    engine.StepFrames(2, 0.1f);
    subscription.Dispose();
    // The value jumps from partway to 10 at once, with no step in between, yet the subscriber
    // hears nothing.
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(emitted.empty());
}

}  // namespace
}  // namespace clackway
