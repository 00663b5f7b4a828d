#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "game/player/Domino.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerFacade.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

TEST(PlayerEndToEnd, SteeredAlongACurveThePutTrailToppleCompletely) {
    HeadlessGame game("PlayerEndToEnd");
    TestStage::Ground(10, 10, 50, 50);
    TestPlayer player(game);
    PlayerFacade& facade = player.facade();
    auto control = facade.ControlAsync(player.input()).Subscribe([](const engine::rx::Unit&) {});

    // The finger goes up the screen, then sweeps a quarter circle to the right around where it touched down,
    // so the steering vector turns from world forward to world right over three seconds.
    const glm::vec2 touch(540, 900);
    const float radius = 100.0f;
    game.PointerDown(touch);
    game.Step();
    for (int i = 1; i <= 10; ++i) {
        game.PointerMove(touch + glm::vec2(0, radius * static_cast<float>(i) / 10.0f));
        game.Step();
    }
    const int turnFrames = 180;
    for (int i = 1; i <= turnFrames; ++i) {
        const float angle = 1.5707963f * static_cast<float>(i) / static_cast<float>(turnFrames);
        game.PointerMove(touch + radius * glm::vec2(std::sin(angle), std::cos(angle)));
        game.Step();
    }
    game.PointerUp(touch + glm::vec2(radius, 0));
    game.Step();
    EXPECT_EQ(player.controller().speed(), 0.0f);
    control.Dispose();

    const DominoList& trail = facade.dominoList();
    ASSERT_GE(trail.count(), 30u);
    // The heading ended up along world x: the path really curved.
    const glm::vec3 heading = player.controller().transform().forward();
    EXPECT_GT(heading.x, 0.95f);
    const glm::vec3 last = trail.back().transform().position();
    EXPECT_GT(last.x, 5.0f);
    EXPECT_GT(last.z, 5.0f);

    const float spacing = facade.settings().distanceBetweenDominoes();
    for (std::size_t i = 1; i < trail.count(); ++i) {
        glm::vec3 d = trail[i].transform().position() - trail[i - 1].transform().position();
        d.y = 0.0f;
        EXPECT_GT(glm::length(d), spacing) << i;
        EXPECT_LT(glm::length(d), spacing * 1.6f) << i;
    }

    // The standing trail comes to rest and stays put until poked.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            for (const Domino* d : trail)
                if (!d->isSleeping()) return false;
            return true;
        },
        600));
    for (const Domino* d : trail) EXPECT_FALSE(d->isToppling());

    bool rested = false;
    auto topple = facade.ToppleForwardAllAsync().Subscribe([&](const engine::rx::Unit&) { rested = true; });
    const int estimatedFrames = static_cast<int>((1.5f + 0.04f * static_cast<float>(trail.count())) * 60.0f);
    game.Step(estimatedFrames);
    int toppled = 0;
    for (const Domino* d : trail) toppled += d->isToppling() ? 1 : 0;
    EXPECT_EQ(toppled, static_cast<int>(trail.count()));
    EXPECT_TRUE(game.StepUntil([&] { return rested; }, 600));
}

}  // namespace
}  // namespace clackway
