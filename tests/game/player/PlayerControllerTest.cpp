#include "game/player/PlayerController.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

const PlayerFacade::Settings SETTINGS(2.0f, 7.0f, 10.0f, 120.0f, 150.0f, 360.0f, 0.3f);

TEST(PlayerController, SpeedIsZeroInTheDeadZoneThenLinearAndCapped) {
    HeadlessGame game("PlayerController.Speed");
    TestPlayer player(game);
    PlayerController& c = player.controller();
    c.setSettings(SETTINGS);
    struct Case {
        glm::vec2 input;
        float speed;
    };
    const Case cases[] = {{{0, 0}, 0.0f},       {{9.99f, 0}, 0.0f},   {{10, 0}, 2.0f}, {{0, -65}, 4.5f},
                          {{120, 0}, 7.0f},     {{300, 400}, 7.0f},  {{6, 8}, 2.0f}};
    for (const Case& k : cases) EXPECT_NEAR(c.InputToSpeed(k.input), k.speed, 1e-5f) << k.input.x << "," << k.input.y;

    // A dead zone as wide as the range leaves no ramp: full speed at once, never a division by zero.
    const PlayerFacade::Settings flat(2.0f, 7.0f, 10.0f, 10.0f, 150.0f, 360.0f, 0.3f);
    c.setSettings(flat);
    EXPECT_EQ(c.InputToSpeed({10, 0}), 7.0f);
    EXPECT_EQ(c.InputToSpeed({5, 0}), 0.0f);

    c.setSpeed(-3.0f);
    EXPECT_EQ(c.speed(), 0.0f);
}

TEST(PlayerController, RotationPointsAlongTheInputAndTurnsAtTheSpeedDependentRate) {
    HeadlessGame game("PlayerController.Turning");
    TestStage::Ground(0, 0, 50, 50);
    TestPlayer player(game);
    PlayerController& c = player.controller();
    c.setSettings(SETTINGS);
    game.Step();

    // Screen x is world x, screen y is world z.
    const glm::vec3 right = c.InputToRotation({1, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(right, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    const glm::vec3 back = c.InputToRotation({0, -5}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(back, glm::vec3(0, 0, -1)), 0.0f, 1e-4f);

    // At speed 0 nothing turns.
    const glm::quat before = c.transform().rotation();
    c.RotateTo(c.InputToRotation({1, 0}));
    EXPECT_LT(engine::math::Angle(before, c.transform().rotation()), 1e-3f);

    // At half the top speed one frame turns by half the rate times the frame's time.
    c.setSpeed(3.5f);
    game.Step();  // sets a frame delta time for RotateTo
    const glm::quat start = c.transform().rotation();
    c.RotateTo(c.InputToRotation({1, 0}));
    EXPECT_NEAR(engine::math::Angle(start, c.transform().rotation()), 0.5f * 360.0f * HeadlessGame::FRAME_SECONDS,
                0.05f);
}

TEST(PlayerController, MovesForwardOnlyWithSpeedAndLetsGravityActOnlyThen) {
    HeadlessGame game("PlayerController.Move");
    TestPlayer player(game, {0, 2, 0});  // in the air, above the ground
    TestStage::Ground(0, 0, 50, 50);
    PlayerController& c = player.controller();
    game.Step(10);
    EXPECT_EQ(player.body().transform().position(), glm::vec3(0, 2, 0));  // speed 0: no move, no gravity

    c.setSpeed(3.0f);
    game.Step(60);
    const glm::vec3 p = player.body().transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, 3.0f, 0.15f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_TRUE(c.isGrounded());
}

TEST(PlayerController, HoldingStillKeepsSpeedAndHeadingAndLiftingStopsAtOnce) {
    HeadlessGame game("PlayerController.Hold");
    TestStage::Ground(0, 0, 50, 50);
    TestPlayer player(game);
    PlayerController& c = player.controller();
    auto control = c.ControlAsync(player.input()).Subscribe([](const engine::rx::Unit&) {});
    // A drag to the right, while the body faces forward: it starts turning.
    player.DragTo({540, 900}, {640, 900}, 5);
    const float speed = c.speed();
    ASSERT_GT(speed, 0.0f);
    const glm::quat heading = c.transform().rotation();
    ASSERT_GT(engine::math::Angle(glm::quat(1, 0, 0, 0), heading), 1.0f);
    ASSERT_GT(engine::math::Angle(heading, c.InputToRotation({1, 0})), 1.0f);  // not yet facing right

    const glm::vec3 before = c.transform().position();
    game.Step(20);
    EXPECT_EQ(c.speed(), speed);
    EXPECT_LT(engine::math::Angle(heading, c.transform().rotation()), 1e-3f);
    EXPECT_GT(glm::distance(c.transform().position(), before), 0.5f * speed * 20 * HeadlessGame::FRAME_SECONDS);

    game.PointerUp({640, 900});
    game.Step();
    EXPECT_EQ(c.speed(), 0.0f);
    const glm::vec3 stopped = c.transform().position();
    game.Step(5);
    EXPECT_EQ(c.transform().position(), stopped);
}

}  // namespace
}  // namespace clackway
