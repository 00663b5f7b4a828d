/*
 * Checks the put animation of a domino as a stream: subscribing starts the state and makes the
 * body kinematic, and finishing, stopping or disposing gives the body back to physics. Watch
 * records how many values arrive and whether the stream completed, and the rig advances time in
 * frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/DominoPutAnimator.h"
#include "game/player/DominoSkinContainer.h"
#include "tests/game/player/DominoRig.h"

namespace clackway {
namespace {

using testing::DominoRig;

class DominoPutAnimatorTest : public ::testing::Test {
protected:
    // The rig comes first because members are initialised in declaration order, and the piece and
    // its animator are taken from it.
    DominoRig rig;
    Domino& piece = rig.container.Resolve<Domino::Factory>().Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    DominoPutAnimator& put = piece.putAnimator();
    int values = 0;
    bool completed = false;

    // The returned subscription must be kept by the caller for as long as it wants to listen. The
    // callbacks write to the fixture's counters.
    engine::rx::Subscription Watch(engine::rx::Observable<engine::rx::Unit> stream) {
        return stream.Subscribe([this](const engine::rx::Unit&) { ++values; }, [this] { completed = true; });
    }
};

TEST_F(DominoPutAnimatorTest, PlaysTheStateKinematicallyAndEmitsOneFrameAfterItsEnd) {
    auto stream = put.PlayNormalAsync();
    rig.Frames(2);
    EXPECT_FALSE(piece.rigidbody().isKinematic());  // nothing happens before subscription
    auto sub = Watch(stream);
    EXPECT_TRUE(piece.rigidbody().isKinematic());
    EXPECT_TRUE(put.animator()->GetCurrentAnimatorStateInfo(0).IsName("Normal"));
    int frames = 0;
    // The cap of 100 frames, 2 s, turns a stream that never completes into a failure instead of a
    // hang.
    while (!completed && frames < 100) {
        rig.Frames(1);
        ++frames;
        // The completing frame also frees the body, so the kinematic check applies only to the
        // frames before it.
        if (!completed) {
            EXPECT_TRUE(piece.rigidbody().isKinematic());
        }
    }
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(piece.rigidbody().isKinematic());
    // The clip lasts 0.25 s; the end is seen on the frame its time passes 1, the value comes one frame later.
    EXPECT_GE(frames * 0.02f, rig.shape.putAnimationSeconds);
    EXPECT_LE(frames * 0.02f, rig.shape.putAnimationSeconds + 0.07f);
}

TEST_F(DominoPutAnimatorTest, StoppingEndsWithoutAValueAndFreesTheBody) {
    auto sub = Watch(put.PlayPerfectAsync());
    rig.Frames(3);
    put.Stop();
    EXPECT_FALSE(piece.rigidbody().isKinematic());
    rig.Frames(2);
    // Completion without a value is what tells a stopped animation from one that played to its
    // end.
    EXPECT_TRUE(completed);
    EXPECT_EQ(values, 0);
    EXPECT_TRUE(put.animator()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(DominoPutAnimatorTest, DisposingTheSubscriptionFreesTheBody) {
    auto sub = Watch(put.PlayNormalAsync());
    rig.Frames(3);
    ASSERT_TRUE(piece.rigidbody().isKinematic());
    sub.Dispose();
    EXPECT_FALSE(piece.rigidbody().isKinematic());
    // 30 frames are 0.6 s, well past the end of the clip, so a value still on its way would have
    // shown up.
    rig.Frames(30);
    EXPECT_EQ(values, 0);
    EXPECT_FALSE(piece.rigidbody().isKinematic());
}

TEST_F(DominoPutAnimatorTest, TheAnimatorRunsOnlyWhileThereIsSomethingToPlay) {
    // Gives the new piece time to go idle, after which its animator must have switched itself off.
    rig.Frames(3);
    EXPECT_FALSE(put.animator()->enabled());
    auto sub = Watch(put.PlayNormalAsync());
    EXPECT_TRUE(put.animator()->enabled());
    rig.Frames(5);
    put.Stop();  // cut short: Idle puts the skin back to full size before the animator goes off
    rig.Frames(3);
    EXPECT_FALSE(put.animator()->enabled());
    EXPECT_EQ(piece.skinContainer().transform().localScale(), glm::vec3(1.0f));
}

TEST_F(DominoPutAnimatorTest, StateNamesAreTheMemberNames) {
    EXPECT_EQ(DominoPutAnimator::StateName(DominoPutAnimator::State::Idle), "Idle");
    EXPECT_EQ(DominoPutAnimator::StateName(DominoPutAnimator::State::Normal), "Normal");
    EXPECT_EQ(DominoPutAnimator::StateName(DominoPutAnimator::State::Perfect), "Perfect");
}

}  // namespace
}  // namespace clackway
