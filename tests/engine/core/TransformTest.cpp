/*
 * Checks the transform math and hierarchy of the engine: Euler angles, look rotations, parenting
 * and moves between scenes. Objects come from the static GameObject::Create, so the fixture's
 * Engine has to exist first, and the tests then write a pose one way and read it back another.
 * Float results are compared with a tolerance, since they pass through quaternions and are not
 * bit-exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {

using engine::GameObject;
namespace math = engine::math;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TransformTest : ::testing::Test {
    // Built anew for each test, so objects and scenes from one test do not reach the next.
    engine::Engine engine;
};

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0},   {30, 0, 0},     {0, 45, 0},  {0, 0, 60},    {10, 20, 30},
                               {350, 5, 0}, {80, 270, 190}, {0, 180, 0}, {300, 10, 359}};
    for (const glm::vec3& e : cases) {
        auto& t = GameObject::Create("t").transform();
        t.setEulerAngles(e);
        const glm::vec3 back = t.eulerAngles();
        // Angles must come back in [0, 360): a full turn reads as 0 and a negative angle as its
        // positive equivalent.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, and for |x| < 90 also the same numbers.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 1e-2f) << e.x << " " << e.y << " " << e.z;
        // An x above 270 stands for a tip backwards of less than 90 degrees: 300 is -60 and 350 is
        // -10, so these also read back unchanged.
        if (e.x < 90.0f || e.x > 270.0f) ExpectVec(back, e, 1e-2f);
    }
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    // +x tips forward: +z goes down. +y turns right: +z goes to +x. +z rolls: +x goes up.
    ExpectVec(math::Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVec(math::Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(math::Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Z first, then X, then Y: roll the +x axis up, then yaw moves it only if still horizontal.
    const glm::quat q = math::Euler(0, 90, 90);
    // The roll takes +x to +y, which is the yaw axis, so the yaw leaves it there. With the yaw
    // first, +x would go to -z and the roll would keep it at (0, 0, -1).
    ExpectVec(q * glm::vec3(1, 0, 0), {0, 1, 0});
    ExpectVec(q * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, TippingForwardChangesXAndSidewaysChangesZ) {
    auto& piece = GameObject::Create("piece").transform();
    piece.setEulerAngles({0, 90, 0});                              // facing +x
    // A Self rotation is applied inside the current yaw, so turning about the local x axis adds to
    // the x angle and leaves y at 90.
    piece.Rotate(glm::vec3(1, 0, 0), 20.0f, engine::Space::Self);  // tips over its own forward
    ExpectVec(piece.eulerAngles(), {20, 90, 0}, 1e-3f);
    piece.setEulerAngles({0, 90, 0});
    piece.Rotate(glm::vec3(0, 0, 1), -15.0f, engine::Space::Self);  // tips sideways
    // The -15 degree roll reads back as 345 because of the zero-based range.
    ExpectVec(piece.eulerAngles(), {0, 90, 345}, 1e-3f);
}

TEST_F(TransformTest, HierarchyComposesAndSetParentKeepsWorldPose) {
    auto& parent = GameObject::Create("parent").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    auto& child = GameObject::Create("child").transform();
    child.setPosition({10, 0, 2});

    child.SetParent(&parent);
    ExpectVec(child.position(), {10, 0, 2});
    // The child is (0, 0, 2) away from the parent in world space. The 90 degree yaw maps the
    // parent's local -x onto world +z, so that is 2 along local -x, and dividing by the scale of 2
    // gives -1.
    ExpectVec(child.localPosition(), {-1, 0, 0});
    // Keeping world size 1 under a parent of scale 2 needs a local scale of 1 / 2.
    ExpectVec(child.localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(&parent.GetChild(0), &child);
    EXPECT_THROW(parent.GetChild(1), engine::ArgumentOutOfRangeError);

    // Scale, then rotate, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectVec(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectVec(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions take the rotation alone; with scale or position included this would not stay at
    // length 1.
    ExpectVec(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(parent.forward(), {1, 0, 0});
    ExpectVec(parent.right(), {0, 0, -1});

    // Passing false keeps the local pose instead of the world pose, so the old local (-1, 0, 0)
    // becomes the world position.
    child.SetParent(nullptr, false);
    ExpectVec(child.position(), {-1, 0, 0});
    EXPECT_EQ(parent.childCount(), 0);

    engine::Log::SetConsoleEnabled(false);
    child.SetParent(&parent);
    parent.SetParent(&child);  // a cycle: refused
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, LookRotationAndLookAtTurnForwardOntoTheTarget) {
    // The last direction is parallel to world up and the one before it nearly antiparallel, where
    // up alone gives no usable right axis.
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (const glm::vec3& d : dirs) {
        const glm::quat q = math::LookRotation(d);
        ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(d));
    }
    // With world up the right axis stays horizontal.
    EXPECT_NEAR((math::LookRotation({1, 1, 0}) * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);
    // A zero direction has nothing to look along and yields the identity; the quaternion's
    // arguments start with w.
    EXPECT_EQ(math::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));

    auto& eye = GameObject::Create("eye").transform();
    eye.setPosition({0, 5, -5});
    eye.LookAt(glm::vec3(0, 0, 0));
    ExpectVec(eye.forward(), glm::normalize(glm::vec3(0, -5, 5)));
    // The target lies 5 down and 5 ahead, and a positive x angle tips forward down, hence +45.
    ExpectVec(eye.eulerAngles(), {45, 0, 0}, 1e-3f);
}

TEST_F(TransformTest, ReparentingAcrossScenesMovesOwnership) {
    auto& mgr = engine.sceneManager();
    mgr.RegisterScene("Other", [](engine::Scene& s) { s.CreateGameObject("anchor"); });
    mgr.LoadScene("Other", engine::LoadSceneMode::Additive);
    engine.Step(0.02f);
    engine::Scene* other = mgr.GetSceneByName("Other");
    ASSERT_NE(other, nullptr);
    auto& anchor = *other->rootObjects().front();
    auto& mover = GameObject::Create("mover");
    GameObject::Create("passenger", &mover.transform());
    mover.transform().SetParent(&anchor.transform());
    EXPECT_EQ(&mover.scene(), other);
    EXPECT_EQ(&mover.transform().GetChild(0).gameObject().scene(), other);
    // The anchor, the mover and its passenger: a child follows its parent into the new scene.
    EXPECT_EQ(other->objectCount(), 3u);
    EXPECT_EQ(mgr.activeScene().objectCount(), 0u);
}

}  // namespace
