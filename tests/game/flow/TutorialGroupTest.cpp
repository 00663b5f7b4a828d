/*
 * Tests how the tutorial object's visibility depends on the guide switch in the debug settings.
 * Toggle combines its flag with the switch, Show and Hide ignore the switch, and a change of the
 * switch is followed directly.
 */
#include <gtest/gtest.h>

#include "game/flow/TutorialGroup.h"
#include "game/services/DebugSettings.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

TEST(TutorialGroup, ToggleShowsOnlyWithTheGuideSwitchOnWhileShowAndHideAreUnconditional) {
    testing::HudFixture hud("TutorialGroup.Toggle");
    DebugSettings& debug = hud.game.debugSettings();
    engine::GameObject& object = hud.Child("Tutorial");
    auto& tutorial = hud.Start(object.AddComponent<TutorialGroup>());
    EXPECT_TRUE(object.activeSelf());

    struct Case {
        bool guide, flag, shown;
    };
    // All four combinations: the object shows only when switch and flag are both true.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        debug.setEnableGuideUI(c.guide);
        tutorial.Toggle(c.flag);
        EXPECT_EQ(object.activeSelf(), c.shown) << c.guide << c.flag;
    }

    debug.setEnableGuideUI(false);
    // With the switch off, Toggle(true) would leave the object hidden, but Show brings it up
    // regardless.
    tutorial.Show();
    EXPECT_TRUE(object.activeSelf());
    tutorial.Hide();
    EXPECT_FALSE(object.activeSelf());
}

TEST(TutorialGroup, FollowsTheGuideSwitchFromItsCurrentValue) {
    testing::HudFixture hud("TutorialGroup.Follows");
    DebugSettings& debug = hud.game.debugSettings();
    // Set before Start, so the object must take the current value at once instead of waiting for
    // the first change.
    debug.setEnableGuideUI(false);
    engine::GameObject& object = hud.Child("Tutorial");
    hud.Start(object.AddComponent<TutorialGroup>());
    EXPECT_FALSE(object.activeSelf());
    debug.setEnableGuideUI(true);
    EXPECT_TRUE(object.activeSelf());
    debug.setEnableGuideUI(false);
    EXPECT_FALSE(object.activeSelf());
}

}  // namespace
}  // namespace clackway
