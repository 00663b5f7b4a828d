/*
 * Places a player on the ground and puts obstacles in front of it to see when OverlappingDetector
 * changes its answer. Note the sense of the result: isOverlapping is true while the way is clear
 * and false when a wall is hit. It is refreshed by stepping a frame, so each change to the stage
 * is followed by a step.
 */
#include "game/player/OverlappingDetector.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

TEST(OverlappingDetector, ClearWayUnlessARayHitsSomethingOtherThanABumper) {
    HeadlessGame game("OverlappingDetector.Rays");
    TestStage::Ground(0, 0, 20, 20);
    TestPlayer player(game);
    EXPECT_FALSE(player.overlappingDetector().isOverlapping());  // before the first frame
    game.Step();
    EXPECT_TRUE(player.overlappingDetector().isOverlapping());

    engine::GameObject& bumper = TestStage::Bumper({0, 0.5f, 0.4f}, {3, 1, 0.1f});
    game.Step();
    EXPECT_TRUE(player.overlappingDetector().isOverlapping());

    // The wall has the same place and size as the bumper, which stays active. Ignoring the bumper
    // must therefore not hide the wall behind it.
    engine::GameObject& wall = TestStage::Wall({0, 0.5f, 0.4f}, {3, 1, 0.1f});
    game.Step();
    EXPECT_FALSE(player.overlappingDetector().isOverlapping());
    // Raycast has the opposite sense: it is true when something blocks the way.
    EXPECT_TRUE(player.overlappingDetector().Raycast());

    wall.SetActive(false);
    bumper.SetActive(false);
    game.Step();
    EXPECT_TRUE(player.overlappingDetector().isOverlapping());
}

}  // namespace
}  // namespace clackway
