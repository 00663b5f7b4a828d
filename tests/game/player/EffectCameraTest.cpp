/*
 * Plays the cannon particles through EffectCamera and checks that the stream emits while particles
 * meet the trigger volume. Ending the subscription is what stops the effect, since the stream does
 * not complete by itself within the frames stepped here.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/player/EffectCamera.h"

namespace clackway {
namespace {

TEST(EffectCameraTest, PlaysTheCannonEmitsPerTriggerReportAndStopsItWhenTheSubscriptionEnds) {
    engine::Engine engine;
    engine::anim::AnimationSystem::Install(engine);
    auto& effect = engine::GameObject::Create("EffectCamera");
    auto& cannonObject = engine::GameObject::Create("Cannon", &effect.transform());
    auto& cannon = cannonObject.AddComponent<engine::anim::ParticleSystem>();
    // Neither this nor the inactive object below may start the cannon, so playing can only come
    // from PlayCannonAsync.
    cannon.setPlayOnAwake(false);
    cannon.setRateOverTime(50.0f);
    cannon.setShapeAngle(0.0f);
    cannon.setStartSpeed(10.0f);
    cannon.AddTriggerVolume(engine::Bounds({0, 0, 1}, {2, 2, 0.5f}));
    cannonObject.SetActive(false);
    auto& camera = effect.AddComponent<EffectCamera>(cannon);

    int units = 0;
    bool completed = false;
    auto playing = camera.PlayCannonAsync().Subscribe([&](auto) { ++units; }, [&] { completed = true; });
    EXPECT_TRUE(cannonObject.activeSelf());
    EXPECT_TRUE(cannon.isPlaying());
    // At speed 10 a particle covers 1 unit in 0.1 s, or 5 of these frames, so 30 frames leave
    // ample time to reach the volume.
    engine.StepFrames(30, 0.02f);
    EXPECT_GT(units, 0);
    EXPECT_FALSE(completed);

    playing.Dispose();
    EXPECT_FALSE(cannon.isPlaying());
    EXPECT_FALSE(cannonObject.activeSelf());
    // Particles already in flight must not report after the disposal.
    const int before = units;
    engine.StepFrames(10, 0.02f);
    EXPECT_EQ(units, before);
}

}  // namespace
}  // namespace clackway
