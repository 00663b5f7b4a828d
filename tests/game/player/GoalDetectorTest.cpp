/*
 * Checks the goal volume and the detector that watches it. Goal answers whether a point lies
 * inside its box and keeps its trigger and emitters in line with its width. GoalDetector asks
 * about a set of points on the player, and its answer is read after a frame has been stepped, so a
 * moved player needs a step before the result is checked.
 */
#include "game/player/GoalDetector.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/Goal.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestStage;

TEST(Goal, ContainsIsStrictAndFollowsTheRotatedBox) {
    HeadlessGame game("Goal.Contains");
    // The volume is given as centre and full size, so it spans x 8 to 12, y 0 to 2 and z -1 to 1.
    Goal& goal = TestStage::GoalVolume({10, 1, 0}, {4, 2, 2});
    EXPECT_TRUE(goal.Contains({10, 1, 0}));
    EXPECT_TRUE(goal.Contains({11.99f, 0.01f, 0.99f}));
    EXPECT_FALSE(goal.Contains({12, 1, 0}));  // on a face
    EXPECT_FALSE(goal.Contains({10, 2, 0}));
    EXPECT_FALSE(goal.Contains({10, 1, -1}));

    // Turned a quarter about y, the long side runs along z.
    goal.transform().setRotation(engine::math::Euler(0, 90, 0));
    EXPECT_TRUE(goal.Contains({10, 1, 1.9f}));
    // Half the length along x is now 1 instead of 2, so x = 11.5 falls outside although it was
    // inside before the turn.
    EXPECT_FALSE(goal.Contains({11.5f, 1, 0}));
}

TEST(Goal, WidthIsClampedAndScalesTheTriggerAndPlacesTheEmitters) {
    HeadlessGame game("Goal.Width");
    engine::GameObject& root = engine::GameObject::Create("Goal");
    engine::GameObject& triggerObject = engine::GameObject::Create("Trigger", &root.transform());
    auto& trigger = triggerObject.AddComponent<engine::physics::BoxCollider>();
    trigger.setIsTrigger(true);
    triggerObject.transform().setLocalScale({1, 2, 3});
    engine::Transform& left = engine::GameObject::Create("ConfettiL", &root.transform()).transform();
    engine::Transform& right = engine::GameObject::Create("ConfettiR", &root.transform()).transform();
    left.setLocalPosition({0, 5, 6});
    auto& goal = root.AddComponent<Goal>();
    goal.Setup(trigger, &left, &right);

    // Widths are held to 0 to 100: 120 becomes 100 here and -1 becomes 0 at the end.
    goal.setWidth(120);
    EXPECT_EQ(goal.width(), 100);
    goal.setWidth(3);
    // Only x follows the width. The trigger keeps its y and z scale, and the emitters go to x =
    // 0.5 and -0.5 while their own y and z stay as they were.
    EXPECT_EQ(triggerObject.transform().localScale(), glm::vec3(3, 2, 3));
    EXPECT_EQ(left.localPosition(), glm::vec3(0.5f, 5, 6));
    EXPECT_EQ(right.localPosition(), glm::vec3(-0.5f, 0, 0));
    goal.setWidth(-1);
    EXPECT_EQ(goal.width(), 0);
}

TEST(GoalDetector, InsideOnlyWhenEveryPointIsInside) {
    HeadlessGame game("GoalDetector.Points");
    Goal& goal = TestStage::GoalVolume({0, 0, 0}, {2, 2, 2});
    engine::GameObject& player = engine::GameObject::Create("Player");
    engine::Transform& a = engine::GameObject::Create("A", &player.transform()).transform();
    engine::Transform& b = engine::GameObject::Create("B", &player.transform()).transform();
    // The second point sits half a unit ahead of the first, so the player can stand where one is
    // inside the goal and the other is not.
    b.setLocalPosition({0, 0, 0.5f});
    auto& detector = player.AddComponent<GoalDetector>();
    detector.setPoints({&a, &b});
    detector.setGoal(&goal);
    detector.Initialize();

    game.Step();
    EXPECT_TRUE(detector.isInGoal());
    // The goal reaches to z = 1. The first point is at 0.6 and still inside, the second at 0.6 +
    // 0.5 = 1.1 and outside.
    player.transform().setPosition({0, 0, 0.6f});  // b leaves through the far face
    game.Step();
    EXPECT_FALSE(detector.isInGoal());
    player.transform().setPosition({0, 0, 0});
    game.Step();
    EXPECT_TRUE(detector.isInGoal());

    // With no points there is none that could be outside, so the detector reports being in the
    // goal even 50 units away.
    detector.setPoints({});
    player.transform().setPosition({50, 0, 0});
    game.Step();
    EXPECT_TRUE(detector.isInGoal());
}

}  // namespace
}  // namespace clackway
