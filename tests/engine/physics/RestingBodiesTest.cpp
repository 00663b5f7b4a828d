// Bodies long at rest among static ones are left out of the substeps; whatever reaches them must find them as a
// merely sleeping body would be: woken by what moves into them, with their contacts neither ended nor begun again.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

using namespace engine::physics;

namespace {

PhysicsWorld::Settings Fast() {
    PhysicsWorld::Settings s;
    s.gravity = {0.0f, -40.0f, 0.0f};
    s.deactivationTime = 0.2f;
    return s;
}

BodyHandle Box(PhysicsWorld& w, BodyType type, glm::vec3 position, glm::vec3 half) {
    const ShapeSettings shape{ShapeType::Box, half};
    BodySettings s;
    s.type = type;
    s.position = position;
    s.shapes = std::span<const ShapeSettings>(&shape, 1);
    return w.CreateBody(s);
}

// Counts the reports of one pair over the steps, in either order.
struct PairEvents {
    int enters = 0;
    int exits = 0;
    void Count(const PhysicsWorld& w, BodyHandle a, BodyHandle b) {
        for (const ContactEvent& e : w.events()) {
            if (!((e.a == a && e.b == b) || (e.a == b && e.b == a))) continue;
            enters += e.type == ContactEventType::CollisionEnter ? 1 : 0;
            exits += e.type == ContactEventType::CollisionExit ? 1 : 0;
        }
    }
};

struct Resting : ::testing::Test {
    PhysicsWorld w{Fast()};
    BodyHandle ground = Box(w, BodyType::Static, {0, -1, 0}, {20, 1, 20});
    BodyHandle box = Box(w, BodyType::Dynamic, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    PairEvents onGround;

    // Long enough to fall asleep and stay so for many steps.
    void Rest(int steps = 100) {
        for (int i = 0; i < steps; ++i) {
            w.Step();
            onGround.Count(w, box, ground);
        }
    }
};

}  // namespace

TEST_F(Resting, ABodyDroppedOnARestingOneWakesItAndTheRestingContactGoesOn) {
    Rest();
    ASSERT_TRUE(w.IsSleeping(box));
    ASSERT_EQ(onGround.enters, 1);
    const BodyHandle dropped = Box(w, BodyType::Dynamic, {0.3f, 2.5f, 0}, {0.5f, 0.5f, 0.5f});
    PairEvents onBox;
    bool woke = false;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        onGround.Count(w, box, ground);
        onBox.Count(w, dropped, box);
        woke = woke || !w.IsSleeping(box);
    }
    EXPECT_TRUE(woke);
    EXPECT_EQ(onBox.enters, 1);
    // The dropped box lies on the resting one, not inside it or through it.
    EXPECT_GT(w.GetPose(dropped).position.y, 1.3f);
    EXPECT_EQ(onGround.enters, 1);
    EXPECT_EQ(onGround.exits, 0);
}

TEST_F(Resting, AForceOrAKinematicPushMovesARestingBody) {
    Rest();
    w.AddForce(box, {0, 0, 200}, ForceMode::Force);
    for (int i = 0; i < 10; ++i) w.Step();
    EXPECT_GT(w.GetPose(box).position.z, 0.2f);

    Rest();
    const BodyHandle pusher = Box(w, BodyType::Kinematic, {0, 0.5f, 3.0f}, {0.5f, 0.5f, 0.5f});
    const float before = w.GetPose(box).position.z;
    for (int i = 0; i < 60; ++i) {
        const float z = w.GetPose(pusher).position.z - 0.05f;
        w.SetPose(pusher, {{0, 0.5f, z}, glm::quat(1, 0, 0, 0)});
        w.Step();
    }
    EXPECT_LT(w.GetPose(box).position.z, before - 0.5f);
}

TEST_F(Resting, AStaticBodyMovedAwayOrRebuiltUnderARestingOneEndsTheContactAsForASleepingOne) {
    Rest();
    w.SetPose(ground, {{0, -1, 100}, glm::quat(1, 0, 0, 0)});
    for (int i = 0; i < 20; ++i) {
        w.Step();
        onGround.Count(w, box, ground);
    }
    EXPECT_EQ(onGround.exits, 1);
    // Still asleep where it was, as Bullet leaves a sleeping body that a static one moved away from.
    EXPECT_NEAR(w.GetPose(box).position.y, 0.5f, 0.05f);

    // Back under it: a new contact begins once something wakes the body.
    w.SetPose(ground, {{0, -1, 0}, glm::quat(1, 0, 0, 0)});
    w.WakeUp(box);
    Rest(40);
    EXPECT_EQ(onGround.enters, 2);
}

TEST_F(Resting, DestroyingAStaticBodyOrTheRestingBodyLeavesTheWorldSound) {
    const BodyHandle other = Box(w, BodyType::Dynamic, {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Rest();
    w.DestroyBody(box);
    w.DestroyBody(ground);
    // With the ground gone the other body falls once woken; nothing of the destroyed ones is reported.
    w.WakeUp(other);
    for (int i = 0; i < 20; ++i) {
        w.Step();
        for (const ContactEvent& e : w.events()) EXPECT_TRUE(w.IsValid(e.a) && w.IsValid(e.b));
    }
    EXPECT_LT(w.GetPose(other).position.y, 0.0f);
}
