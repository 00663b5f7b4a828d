#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "game/levels/Goal.h"
#include "game/levels/GoalTemplate.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

TEST(GoalTemplate, ShippedGoalSizesItsPartsWithTheWidthAndPlaysConfetti) {
    testing::HeadlessGame game("GoalTemplate.Shipped");
    const GoalTemplate& authored = GoalTemplate::Load(engine::resources::Resources::Instance());
    Goal& goal = *engine::Instantiate(authored.MakePrefab()).GetComponent<Goal>();
    ASSERT_NE(goal.trigger(), nullptr);
    ASSERT_NE(goal.confettiL(), nullptr);
    EXPECT_FALSE(goal.confettiL()->isPlaying());

    goal.setWidth(3.0f);
    EXPECT_EQ(goal.patternSize(), glm::vec2(3.0f, authored.patternHeight));
    EXPECT_EQ(goal.trigger()->transform().localScale().x, 3.0f);
    EXPECT_EQ(goal.confettiL()->transform().localPosition().x, 0.5f);
    EXPECT_EQ(goal.confettiR()->transform().localPosition().x, -0.5f);
    EXPECT_EQ(goal.confettiL()->transform().localPosition().y, authored.confettiHeight);
    goal.setWidth(120.0f);
    EXPECT_EQ(goal.patternSize().x, 100.0f);

    // The trigger spans the width across and its authored depth along the path.
    goal.setWidth(2.0f);
    const float depth = authored.triggerSize.z * 0.5f;
    EXPECT_TRUE(goal.Contains({0.99f, authored.triggerCenter.y, depth - 0.01f}));
    EXPECT_FALSE(goal.Contains({1.0f, authored.triggerCenter.y, 0.0f}));
    EXPECT_FALSE(goal.Contains({0.0f, authored.triggerCenter.y, depth}));

    goal.PlayConfetti();
    game.Step(10);
    EXPECT_TRUE(goal.confettiL()->isPlaying());
    EXPECT_TRUE(goal.confettiR()->isPlaying());
    EXPECT_GT(goal.confettiL()->particleCount(), 0);
    goal.ClearConfetti();
    EXPECT_TRUE(goal.confettiL()->isStopped());
    EXPECT_EQ(goal.confettiR()->particleCount(), 0);
}

}  // namespace
}  // namespace clackway
