/*
 * Places a player on a flat stage in a headless game and checks when the detector reports an
 * imminent fall and which direction it gives. The remote config chooses between two rules, raycast
 * points over a gap or a height limit in bumper mode. A frame has to be stepped after each move
 * before the result is read.
 */
#include "game/player/FallingDetector.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

TEST(FallingDetector, OnePointOverAGapIsEnoughAndGivesTheDirectionTowardsIt) {
    HeadlessGame game("FallingDetector.Gap");
    // Set explicitly, because the raycast rule applies only outside bumper mode.
    game.remoteConfig().bumperOverride = false;
    TestStage::Ground(0, 0, 10, 10);
    TestPlayer player(game);
    game.Step(2);
    EXPECT_FALSE(player.fallingDetector().isAboutToFalling());
    EXPECT_EQ(player.fallingDetector().direction(), glm::vec3(0.0f));

    // Stand at the right edge, facing forward: only the right-hand point hangs over the gap.
    player.body().transform().setPosition({4.9f, 0, 0});
    game.Step();
    ASSERT_TRUE(player.fallingDetector().isAboutToFalling());
    // The direction is the unit vector from the detector to the point over the gap, so it is
    // rebuilt here from the two positions.
    const glm::vec3 point = player.fallingDetector().raycastPoints()[2]->position();
    const glm::vec3 expected = glm::normalize(point - player.fallingDetector().transform().position());
    EXPECT_NEAR(glm::distance(player.fallingDetector().direction(), expected), 0.0f, 1e-5f);
    EXPECT_GT(player.fallingDetector().direction().y, 0.0f);  // not flattened

    player.body().transform().setPosition({0, 0, 0});
    game.Step();
    EXPECT_FALSE(player.fallingDetector().isAboutToFalling());
    EXPECT_EQ(player.fallingDetector().direction(), glm::vec3(0.0f));
}

TEST(FallingDetector, InBumperModeOnlyADropBelowTheStageCounts) {
    HeadlessGame game("FallingDetector.Bumper");
    game.remoteConfig().bumperOverride = true;
    TestStage::Ground(0, 0, 10, 10);
    TestPlayer player(game);
    // Close to two edges at once, where the raycast rule could report a fall; bumper mode must
    // not.
    player.body().transform().setPosition({4.9f, 0, 4.9f});
    game.Step();
    EXPECT_FALSE(player.fallingDetector().isAboutToFalling());
    // In this mode the direction is a fixed forward, whether or not a fall is reported.
    EXPECT_EQ(player.fallingDetector().direction(), glm::vec3(0, 0, 1));
    // Beyond the ground and exactly at the limit of -10, which does not count yet; -10.5 does.
    player.body().transform().setPosition({20, -10, 0});
    game.Step();
    EXPECT_FALSE(player.fallingDetector().isAboutToFalling());  // strictly below
    player.body().transform().setPosition({20, -10.5f, 0});
    game.Step();
    EXPECT_TRUE(player.fallingDetector().isAboutToFalling());
    EXPECT_EQ(player.fallingDetector().direction(), glm::vec3(0, 0, 1));
}

TEST(FallingDetector, MaxDistanceIsClampedAndNoPointsMeansNoFall) {
    HeadlessGame game("FallingDetector.Clamp");
    engine::GameObject& go = engine::GameObject::Create("Detector");
    auto& detector = go.AddComponent<FallingDetector>();
    detector.setMaxDistance(-3.0f);
    EXPECT_EQ(detector.maxDistance(), 0.0f);
    // Without points no ray can find a gap, so the answer is no fall and a zero direction.
    EXPECT_FALSE(detector.Raycast());
    EXPECT_EQ(detector.direction(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace clackway
