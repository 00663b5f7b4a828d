/*
 * Runs tweens through a whole Engine, whose Step advances them, instead of updating a runner by
 * hand. The transform shortcuts and the runner-less To and DelayedCall need a live Engine, so each
 * test constructs one first; the last test shows the exception raised without it. Between them the
 * tests cover world and local targets, destroyed targets, time scale and delays.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace engine::tween;

namespace {
void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

TEST(TransformTweens, MoveScaleAndRotateAdvanceWithTheEngineFrames) {
    Engine engine;
    auto& parent = GameObject::Create("parent");
    parent.transform().setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    auto& go = GameObject::Create("piece", &parent.transform());
    Transform& t = go.transform();

    // The target is in world space: the piece starts at its parent's x of 10, so halfway to 12 is
    // 11, and the final local x is 12 - 10 = 2.
    DOMove(t, glm::vec3(12.0f, 4.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    DOScale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalRotate(t, glm::vec3(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5f);
    ExpectVec(t.position(), glm::vec3(11.0f, 2.0f, 0.0f));
    ExpectVec(t.localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
    engine.Step(0.5f);
    ExpectVec(t.position(), glm::vec3(12.0f, 4.0f, 0.0f));
    ExpectVec(t.localPosition(), glm::vec3(2.0f, 4.0f, 0.0f));
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
    // Finished tweens leave the runner in the step that completes them.
    EXPECT_EQ(TweenRunner::Current().activeCount(), 0u);

    DOLocalMoveY(t, 0.0f, 1.0f).SetEase(Ease::Linear);
    // 450 degrees is the same orientation as 90, so a shortest-path rotation would not move;
    // FastBeyond360 runs the full turn, 90 + 180 = 270 at half time.
    DOLocalRotate(t, glm::vec3(0.0f, 450.0f, 0.0f), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    engine.Step(0.5f);
    ExpectVec(t.localPosition(), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_NEAR(t.localEulerAngles().y, 270.0f, 1e-2f);  // half of a 360 turn past 90
}

TEST(TransformTweens, ATweenOnADestroyedTargetIsKilledWithoutCompleting) {
    Engine engine;
    auto& go = GameObject::Create("piece");
    int completed = 0;
    Tween t = DOLocalMove(go.transform(), glm::vec3(1.0f), 1.0f).OnComplete([&] { ++completed; });
    engine.Step(0.25f);
    // The tween is a quarter done here, so its target vanishes in the middle of its run.
    Destroy(go);
    engine.Step(0.25f);  // freed at the end of this frame
    engine.Step(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    // Asking for completion on a handle that is already dead must not run the callback late.
    t.Kill(true);
    EXPECT_EQ(completed, 0);
}

TEST(TransformTweens, RealtimeTweensRunWhileGameTimeIsStopped) {
    Engine engine;
    float scaled = 0.0f, real = 0.0f;
    To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::setTimeScale(0.0f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // Half speed gives the scaled tween 0.5 * 0.5 = 0.25 s, while the realtime one gets the full
    // 0.5 s and finishes.
    Time::setTimeScale(0.5f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST(TransformTweens, DelayedCallFiresAfterItsDelay) {
    Engine engine;
    int calls = 0;
    DelayedCall(0.5f, [&] { ++calls; });
    engine.Step(0.25f);
    EXPECT_EQ(calls, 0);
    // The delay is used up exactly, 0.25 + 0.25, and that step already fires the call.
    engine.Step(0.25f);
    EXPECT_EQ(calls, 1);
    engine.Step(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(TransformTweens, TweensNeedARunningEngine) {
    float x = 0.0f;
    EXPECT_THROW(To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f), InvalidOperationError);
}
