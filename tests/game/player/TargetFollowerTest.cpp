/*
 * Steps a small scene by fixed times and checks where a follower component puts its own object in
 * relation to a target object. Horizontal position is copied exactly, while a change of height is
 * eased over a duration, so the tests choose step counts that land half way through or past the
 * end of a glide. Continuous following runs until its handle is disposed or the target is
 * destroyed; the asynchronous variant moves once to a fixed place and then emits.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "game/player/TargetFollower.h"

namespace clackway {
namespace {

struct TargetFollowerTest : ::testing::Test {
    // Declared first because members are initialised in order: the Create calls below run with the
    // engine already constructed.
    engine::Engine engine;
    engine::GameObject& rig = engine::GameObject::Create("CameraRig");
    TargetFollower& follower = rig.AddComponent<TargetFollower>();
    engine::GameObject& target = engine::GameObject::Create("Player");

    glm::vec3 rigPosition() const { return rig.transform().localPosition(); }
};

TEST_F(TargetFollowerTest, TracksXAndZExactlyAndStartsOnTheTarget) {
    target.transform().setPosition({1, 2, 3});
    auto following = follower.Follow(target.transform());
    // Checked before any step, so Follow itself must place the rig on the target, height included.
    EXPECT_EQ(rigPosition(), glm::vec3(1, 2, 3));
    target.transform().setPosition({4, 2, 9});
    engine.Step(0.02f);
    // The height stays 2, so no glide is involved and one step is enough for an exact match.
    EXPECT_EQ(rigPosition(), glm::vec3(4, 2, 9));
}

TEST_F(TargetFollowerTest, AHeightStepGlidesOnRealTimeAlongTheCurve) {
    EXPECT_FLOAT_EQ(follower.followYDuration(), 1.0f);
    EXPECT_EQ(follower.yEaseType(), engine::tween::Ease::Linear);
    auto following = follower.Follow(target.transform());
    engine.Step(0.1f);
    engine::Time::setTimeScale(0.0f);  // the glide ignores the time scale
    target.transform().setPosition({0, 2, 0});
    engine.StepFrames(5, 0.1f);
    // Five steps of 0.1 s are half of the one-second linear glide, so y = 0 + 2 * 0.5 = 1.
    EXPECT_NEAR(rigPosition().y, 1.0f, 1e-4f);
    engine.StepFrames(5, 0.1f);
    EXPECT_NEAR(rigPosition().y, 2.0f, 1e-4f);
    engine.StepFrames(3, 0.1f);
    // Three steps past the end must neither overshoot nor start another glide.
    EXPECT_FLOAT_EQ(rigPosition().y, 2.0f);
}

TEST_F(TargetFollowerTest, ANewHeightRestartsTheGlideFromWhereTheRigIs) {
    follower.setYEaseType(engine::tween::Ease::Linear);
    auto following = follower.Follow(target.transform());
    target.transform().setPosition({0, 2, 0});
    engine.StepFrames(5, 0.1f);
    ASSERT_NEAR(rigPosition().y, 1.0f, 1e-4f);
    target.transform().setPosition({0, -1, 0});
    engine.StepFrames(5, 0.1f);
    // A restart from the first glide's start would give -0.5 here, and one from its target 2 would
    // give 0.5.
    EXPECT_NEAR(rigPosition().y, 0.0f, 1e-4f);  // half way from 1 to -1
}

TEST_F(TargetFollowerTest, HeightJitterWithinApproximateEqualityDoesNotRestartTheGlide) {
    target.transform().setPosition({0, 100, 0});
    auto following = follower.Follow(target.transform());
    target.transform().setPosition({0, 102, 0});
    engine.StepFrames(5, 0.1f);
    ASSERT_NEAR(rigPosition().y, 101.0f, 1e-3f);
    // A change of a few ulps at 102 is below the relative tolerance of approximate equality.
    target.transform().setPosition({0, 102.00001f, 0});
    engine.StepFrames(5, 0.1f);
    // The first glide has now had its full second. A restart from 101 at the small change would
    // only have reached about 101.5.
    EXPECT_NEAR(rigPosition().y, 102.0f, 1e-3f);
}

TEST_F(TargetFollowerTest, EndsWhenDisposedOrWhenTheTargetDies) {
    auto following = follower.Follow(target.transform());
    following.Dispose();
    target.transform().setPosition({5, 0, 5});
    engine.Step(0.02f);
    EXPECT_EQ(rigPosition(), glm::vec3(0));

    auto again = follower.Follow(target.transform());
    // Following can be started again after a disposal, and it jumps to the target's present place
    // at once.
    EXPECT_EQ(rigPosition(), glm::vec3(5, 0, 5));
    engine::Destroy(target);
    engine.StepFrames(3, 0.02f);
    // With the handle still held, the rig keeps its last position after the target is gone.
    EXPECT_EQ(rigPosition(), glm::vec3(5, 0, 5));
    again.Dispose();
}

TEST_F(TargetFollowerTest, FollowAsyncReadsTheTargetOnceAndEmitsWhenThere) {
    target.transform().setPosition({2, 0, 4});
    int emitted = 0;
    auto subscription = follower.FollowAsync(target.transform(), 0.5f).Subscribe([&](auto) { ++emitted; });
    target.transform().setPosition({-10, 3, -10});
    engine.StepFrames(10, 0.02f);
    // Ten steps make 0.2 s, short of the 0.5 s duration; the twenty that follow bring it to 0.6 s,
    // so the single emission falls between the two checks.
    EXPECT_EQ(emitted, 0);
    engine.StepFrames(20, 0.02f);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(rigPosition(), glm::vec3(2, 0, 4));
}

}  // namespace
}  // namespace clackway
