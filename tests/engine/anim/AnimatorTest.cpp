/*
 * Checks how an animator plays clips on a small root-and-child hierarchy: starting at a normalized
 * time, advancing with engine steps, holding or wrapping at the end, and switching states through
 * bool parameters. The fixture builds three states and starts Idle. Each fixture test then changes
 * the animator, usually steps the engine, and reads the outcome from the state info, the child or
 * the log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::anim;

namespace {

class AnimatorPlay : public ::testing::Test {
protected:
    AnimatorPlay() {
        GameObject& root = GameObject::Create("Root");
        child = &GameObject::Create("Child", &root.transform());
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f);
        auto move = std::make_shared<AnimationClip>("Move", 2.0f);
        // Move takes x from 0 to 4 in 2 s, so x is twice the seconds played.
        move->AddPositionKey("Child", 0.0f, {0, 0, 0}).AddPositionKey("Child", 2.0f, {4, 0, 0});
        // The child goes inactive at 1.5 s, which is normalized time 0.75.
        move->AddActiveKey("Child", 0.0f, true).AddActiveKey("Child", 1.5f, false);
        auto spin = std::make_shared<AnimationClip>("Loop", 1.0f, true);
        spin->AddPositionKey("Child", 0.0f, {0, 0, 0}).AddPositionKey("Child", 1.0f, {0, 2, 0});
        animator = &root.AddComponent<Animator>();
        animator->AddState("Idle", idle);
        animator->AddState("Move", move);
        animator->AddState("Loop", spin);
        animator->Play("Idle", 0, 0.0f);
    }
    float X() const { return child->transform().localPosition().x; }
    float Y() const { return child->transform().localPosition().y; }
    Animator::StateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

    // As a member it is constructed before the constructor body runs, so the objects created there
    // already have an engine.
    Engine engine;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorPlay, PlaysFromANormalizedTimeAndAdvancesWithScaledTime) {
    animator->Play("Move", 0, 0.5f);
    EXPECT_TRUE(Info().IsName("Move"));
    EXPECT_EQ(Info().nameHash, Animator::StringToHash("Move"));
    EXPECT_FLOAT_EQ(Info().length, 2.0f);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    // Play applies the pose at once, without a step: 0.5 of 2 s is second 1, where x is 2.
    EXPECT_FLOAT_EQ(X(), 2.0f);

    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
    EXPECT_FLOAT_EQ(X(), 3.0f);

    Time::setTimeScale(0.5f);
    engine.Step(0.2f);
    // At scale 0.5 the 0.2 s step counts as 0.1 s, or 0.05 of the 2 s clip, taking 0.75 to 0.8.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.8f);
    animator->setUpdateMode(Animator::UpdateMode::UnscaledTime);
    engine.Step(0.2f);
    // Unscaled time ignores the 0.5 scale, so the same step adds the full 0.2 s, or 0.1
    // normalized.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.9f);
}

TEST_F(AnimatorPlay, NonLoopingTimeGrowsPastOneAndHoldsTheLastPose) {
    animator->Play("Move", 0, 0.0f);
    for (int i = 0; i < 150; ++i) engine.Step(0.02f);  // 3 s of a 2 s clip
    // A tolerance is used because 150 small steps accumulate floating-point rounding.
    EXPECT_NEAR(Info().normalizedTime, 1.5f, 1e-4f);
    EXPECT_FALSE(Info().loop);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_FALSE(child->activeSelf());  // deactivated by the clip at 1.5 s

    // A looping clip also counts on, while its pose wraps.
    animator->Play("Loop", 0, 1.25f);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.25f);
    // 1.25 wraps to 0.25 of the clip, and y rises to 2 over one cycle, giving 0.5.
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
}

TEST_F(AnimatorPlay, DefaultTimeKeepsTheCurrentStateAndUnknownStatesAreIgnored) {
    animator->Play("Move", 0, 0.5f);
    animator->Play("Move");
    // Playing the current state without a time does not restart it; a different state, as below,
    // begins at 0.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    animator->Play(Animator::StringToHash("Loop"));
    EXPECT_TRUE(Info().IsName("Loop"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);

    LogCapture capture;
    // An unknown state name is logged and leaves the current state playing, whereas a layer index
    // out of range throws.
    animator->Play("Missing", 0, 0.0f);
    EXPECT_TRUE(Info().IsName("Loop"));
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_THROW(animator->Play("Move", 3, 0.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), ArgumentOutOfRangeError);
}

TEST_F(AnimatorPlay, BoolParametersDriveTransitionsAndResetOnEnable) {
    animator->AddTransition("Idle", "Move", "Running", true);
    animator->AddTransition("Move", "Idle", "Running", false);
    EXPECT_FALSE(animator->GetBool("Running"));
    engine.Step(0.1f);
    EXPECT_TRUE(Info().IsName("Idle"));

    animator->SetBool("Running", true);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Running")));
    engine.Step(0.5f);
    EXPECT_TRUE(Info().IsName("Move"));
    // The 0.5 s step is a quarter of the 2 s clip.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f);  // entered at its start, then advanced this frame

    animator->SetBool("Running", false);
    engine.Step(0.1f);
    EXPECT_TRUE(Info().IsName("Idle"));

    animator->SetBool("Running", true);
    engine.Step(0.1f);
    // Move is playing and Running is true here, so the two checks below pass only if switching the
    // object off and on resets both.
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("Running"));
}

TEST(AnimatorHash, IsStableAndTellsNamesApart) {
    // The static_assert also requires the hash to be computable at compile time.
    static_assert(Animator::StringToHash("Idle") == Animator::StringToHash("Idle"));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Normal"));
    EXPECT_NE(Animator::StringToHash("Normal"), Animator::StringToHash("Perfect"));
    EXPECT_NE(Animator::StringToHash(""), Animator::StringToHash("Get"));
}
