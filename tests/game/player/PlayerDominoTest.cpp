/*
 * Checks that a player piece's front arrow is active only when both the flag given to
 * ToggleFrontArrow and the debug setting are on, and that Hide switches it off again.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/player/PlayerDomino.h"
#include "game/services/DebugSettings.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

TEST(PlayerDomino, TheFrontArrowShowsOnlyWithTheFlagAndTheDebugSwitchAndPlaysGoAhead) {
    HeadlessGame game("PlayerDomino.Arrow");
    engine::GameObject& piece = engine::GameObject::Create("PlayerDomino");
    engine::GameObject& arrow = engine::GameObject::Create("FrontArrow", &piece.transform());
    auto& animator = arrow.AddComponent<engine::anim::Animator>();
    animator.AddState("Idle", nullptr);
    animator.AddState("GoAhead", nullptr);
    auto& domino = piece.AddComponent<PlayerDomino>();
    domino.SetReferences({nullptr, nullptr, &animator, &piece.transform()});
    domino.Inject(game.project());

    struct Case {
        bool flag;
        bool debugSwitch;
        bool shown;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    // One piece serves all four rows, so their order matters: the first leaves the arrow on, and
    // the second must switch it off again, which a toggle that could only switch on would fail.
    for (const Case& c : cases) {
        game.debugSettings().setEnableGuideArrow(c.debugSwitch);
        domino.ToggleFrontArrow(c.flag);
        EXPECT_EQ(arrow.activeSelf(), c.shown) << c.flag << c.debugSwitch;
        if (c.shown) {
            EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("GoAhead"));
        }
    }

    // The last row left the arrow off, so it is shown again here; otherwise the check after Hide
    // would pass even if Hide did nothing.
    game.debugSettings().setEnableGuideArrow(true);
    domino.ToggleFrontArrow(true);
    domino.Hide();
    EXPECT_FALSE(arrow.activeSelf());
}

}  // namespace
}  // namespace clackway
