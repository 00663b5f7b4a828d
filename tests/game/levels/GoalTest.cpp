/*
 * Checks a goal built from its JSON template: how its parts follow the width, which points count
 * as inside it, how its confetti starts and clears, and which confetti counts the loader accepts.
 * The first test uses the shipped template as it is. The second writes altered copies of it to a
 * temporary content folder and loads each through its own resource root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/ContentError.h"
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
    // The emitters sit at local x 0.5 and -0.5 at width 3, not at 1.5 and -1.5: their local offset
    // is not half the width in units.
    EXPECT_EQ(goal.confettiL()->transform().localPosition().x, 0.5f);
    EXPECT_EQ(goal.confettiR()->transform().localPosition().x, -0.5f);
    EXPECT_EQ(goal.confettiL()->transform().localPosition().y, authored.confettiHeight);
    // The pattern's width is capped: 120 comes back as 100.
    goal.setWidth(120.0f);
    EXPECT_EQ(goal.patternSize().x, 100.0f);

    // The trigger spans the width across and its authored depth along the path.
    goal.setWidth(2.0f);
    // Width 2 reaches 1 to each side and depth is half the authored z size. Both limits are
    // exclusive: x = 0.99 is inside, while x = 1.0 and z = depth are outside.
    const float depth = authored.triggerSize.z * 0.5f;
    EXPECT_TRUE(goal.Contains({0.99f, authored.triggerCenter.y, depth - 0.01f}));
    EXPECT_FALSE(goal.Contains({1.0f, authored.triggerCenter.y, 0.0f}));
    EXPECT_FALSE(goal.Contains({0.0f, authored.triggerCenter.y, depth}));

    goal.PlayConfetti();
    game.Step(10);
    EXPECT_TRUE(goal.confettiL()->isPlaying());
    EXPECT_TRUE(goal.confettiR()->isPlaying());
    EXPECT_GT(goal.confettiL()->particleCount(), 0);
    // No step follows the clear, so stopping the emitters and dropping their live particles must
    // both happen at once.
    goal.ClearConfetti();
    EXPECT_TRUE(goal.confettiL()->isStopped());
    EXPECT_EQ(goal.confettiR()->particleCount(), 0);
}

// The confetti bursts when a level is cleared: a count of two billion would stall that frame for seconds.
TEST(GoalTemplate, TheConfettiCountStaysWithinWhatAParticleSystemHolds) {
    // Each case starts from the shipped JSON and changes one value, so a rejection can only come
    // from the count.
    const nlohmann::json shipped =
        nlohmann::json::parse(engine::resources::Resources::Instance().LoadText(GoalTemplate::DEFAULT_PATH));
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clackway_goal_confetti";
    // 1000 is the last accepted count and 1001 the first refused. 2147483647 still fits an int, so
    // it must fail on its range and not on conversion.
    const std::pair<nlohmann::json, bool> cases[] = {{0, true}, {1000, true}, {1001, false}, {2147483647, false}};
    for (const auto& [value, accepted] : cases) {
        SCOPED_TRACE("confetti.count = " + value.dump());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "stages");
        nlohmann::json json = shipped;
        json["confetti"]["count"] = value;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is loaded.
        std::ofstream(root / "stages" / "Goal.json") << json.dump();
        engine::resources::Resources resources(root);
        if (accepted) {
            EXPECT_EQ(GoalTemplate::Load(resources).confettiCount, value.get<int>());
            continue;
        }
        try {
            (void)GoalTemplate::Load(resources);
            ADD_FAILURE() << "accepted";
        } catch (const engine::resources::ContentError& error) {
            EXPECT_EQ(error.field(), "confetti.count");
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace clackway
