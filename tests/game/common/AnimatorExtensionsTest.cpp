/*
 * Checks the per-layer end-of-state query and the observable property built on it, driving time by
 * hand through engine steps of 0.02 seconds. The query is read straight from the animator, whereas
 * the property is read after the engine has stepped and pushes changes to its subscribers.
 * Properties live in a table shared by all tests here, so the entry counts hold only because
 * entries go with their animator or engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/common/AnimatorExtensions.h"

namespace clackway {
namespace {

using engine::anim::AnimationClip;
using engine::anim::Animator;

// An animator whose "Put" state lasts half a second, on two layers.
struct AnimatorExtensionsTest : ::testing::Test {
    // Members initialise in declaration order, so the engine exists before the object is created,
    // and it is destroyed after the references to its objects go out of use.
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Domino");
    Animator& animator = object.AddComponent<Animator>();

    AnimatorExtensionsTest() {
        engine::anim::AnimationSystem::Install(engine);
        auto put = std::make_shared<AnimationClip>("Put", 0.5f);
        auto idle = std::make_shared<AnimationClip>("Idle", 2.0f);
        animator.AddState("Put", put, 0);
        animator.AddState("Idle", idle, 1);
    }
};

TEST_F(AnimatorExtensionsTest, IsEndFollowsNormalizedTimeAndIsTrueOnAnInactiveObject) {
    EXPECT_FALSE(AnimatorExtensions::IsEnd(animator, 0));
    // 25 steps of 0.02 make 0.5 seconds, the full length of "Put" on layer 0 but only a quarter of
    // the 2-second "Idle" on layer 1.
    engine.StepFrames(25, 0.02f);
    EXPECT_TRUE(AnimatorExtensions::IsEnd(animator, 0));
    EXPECT_FALSE(AnimatorExtensions::IsEnd(animator, 1));

    // Rewinding "Put" to 0 means the true result below must come from the inactive object, not
    // from time already played.
    animator.Play("Put", 0, 0.0f);
    object.SetActive(false);
    EXPECT_TRUE(AnimatorExtensions::IsEnd(animator, 0));
    EXPECT_TRUE(AnimatorExtensions::IsEnd(animator, 1));
}

TEST_F(AnimatorExtensionsTest, ThePropertyIsSharedPerLayerAndNotifiesOnlyOnChange) {
    std::vector<bool> seen;
    auto first = AnimatorExtensions::GetIsEndReactiveProperty(animator, 0);
    auto subscription = first.Subscribe([&](bool v) { seen.push_back(v); });
    // Subscribing delivers the current value at once, hence one false before any frame has run.
    EXPECT_EQ(seen, std::vector<bool>{false});
    auto second = AnimatorExtensions::GetIsEndReactiveProperty(animator, 0);
    auto otherLayer = AnimatorExtensions::GetIsEndReactiveProperty(animator, 1);
    // Three requests leave two entries, because both requests for layer 0 share one.
    EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 2);

    engine.StepFrames(30, 0.02f);
    // 0.6 seconds pass the end of "Put", yet the frames after the change add no further true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(second.value());
    EXPECT_FALSE(otherLayer.value());

    // Deactivating ends every layer; a new observer gets the current value at once.
    object.SetActive(false);
    engine.Step(0.02f);
    EXPECT_TRUE(otherLayer.value());
    bool late = false;
    auto lateSubscription = second.Subscribe([&](bool v) { late = v; });
    EXPECT_TRUE(late);
}

TEST_F(AnimatorExtensionsTest, EntriesGoWhenTheAnimatorIsDestroyed) {
    auto property = AnimatorExtensions::GetIsEndReactiveProperty(animator, 0);
    EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 1);
    engine::Destroy(object);
    // The local property handle is still held here, so it does not keep the entry alive.
    engine.StepFrames(2, 0.02f);
    EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 0);

    auto& next = engine::GameObject::Create("Next").AddComponent<Animator>();
    next.AddState("Put", std::make_shared<AnimationClip>("Put", 0.5f));
    // A new animator starts from its own state and inherits no true value from the destroyed one.
    EXPECT_FALSE(AnimatorExtensions::GetIsEndReactiveProperty(next, 0).value());
    EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 1);
}

TEST(AnimatorExtensionsEngineTest, AnEndingEngineTakesItsEntriesAlong) {
    {
        engine::Engine engine;
        auto& animator = engine::GameObject::Create("A").AddComponent<Animator>();
        animator.AddState("Put", nullptr);
        (void)AnimatorExtensions::GetIsEndReactiveProperty(animator, 0);
        // No frame is stepped in this scope, so the entry can only go through the engine's own
        // destruction.
        EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 1);
    }
    EXPECT_EQ(AnimatorExtensions::reactivePropertyCount(), 0);
}

}  // namespace
}  // namespace clackway
