/*
 * Checks two overlay components that control their own visibility: one follows a debug setting,
 * the other hides when initialized.
 */
#include <gtest/gtest.h>

#include "game/flow/Header.h"
#include "game/flow/HeaderButtonGroup.h"
#include "game/services/DebugSettings.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

TEST(Header, FollowsTheHeaderSwitchFromItsCurrentValue) {
    testing::HudFixture hud("Header.Switch");
    // Switched off before the start, so the first check shows that the current value is applied
    // and not just later changes.
    hud.game.debugSettings().setEnableHeaderUI(false);
    engine::GameObject& object = hud.Child("Header");
    hud.Start(object.AddComponent<Header>());
    EXPECT_FALSE(object.activeSelf());
    // The header is inactive here and must still hear the change, or it could never come back.
    hud.game.debugSettings().setEnableHeaderUI(true);
    EXPECT_TRUE(object.activeSelf());
    hud.game.debugSettings().setEnableHeaderUI(false);
    EXPECT_FALSE(object.activeSelf());
}

TEST(HeaderButtonGroup, HidesItselfAlways) {
    testing::HudFixture hud("HeaderButtonGroup.Hides");
    engine::GameObject& object = hud.Child("Buttons");
    hud.Start(object.AddComponent<HeaderButtonGroup>());
    EXPECT_FALSE(object.activeSelf());
}

}  // namespace
}  // namespace clackway
