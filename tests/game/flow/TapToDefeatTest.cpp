/*
 * Tests the prompt that lets the player tap to give up: it starts hidden, reports clicks while
 * shown, and has a debug switch that affects its text alone. The fixture builds the prompt with a
 * tappable area and a text, and Tap() sends real pointer events through the game, so hit testing
 * is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/rx/Unit.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/TapToDefeat.h"
#include "game/services/DebugSettings.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

struct TapToDefeatFixture : ::testing::Test {
    TapToDefeatFixture() {
        prompt = &hud.Child("TapToDefeat");
        // Prompt and area are both stretched over their parents, so the tap at (500, 500) lands on
        // them.
        engine::ui::RectTransform::On(*prompt).Stretch();
        area = &hud.Child("Area", prompt).AddComponent<engine::ui::Image>();
        area->rectTransform().Stretch();
        text = &hud.Child("Text", prompt).AddComponent<engine::ui::Text>();
        // Leaves the area as the only graphic that can take the tap.
        text->setRaycastTarget(false);
        tap = &prompt->AddComponent<TapToDefeat>();
        tap->setText(*text);
        tap->setGraphic(*area);
    }
    // Down and up at the same point make one click; the step then runs a frame.
    void Tap() {
        hud.game.PointerDown({500, 500});
        hud.game.PointerUp({500, 500});
        hud.game.Step();
    }

    testing::HudFixture hud{"TapToDefeat"};
    engine::GameObject* prompt = nullptr;
    engine::ui::Image* area = nullptr;
    engine::ui::Text* text = nullptr;
    TapToDefeat* tap = nullptr;
};

TEST_F(TapToDefeatFixture, StartsHiddenAndTheSwitchLaterShowsOrHidesOnlyTheText) {
    hud.game.debugSettings().setEnableTapToDefeat(false);
    hud.Start(*tap);
    EXPECT_FALSE(prompt->activeSelf());
    // The value current at Initialize is skipped: the text stays as authored.
    EXPECT_TRUE(text->gameObject().activeSelf());

    // The switch is already off, so it goes on first: that makes the following false a real change
    // that reaches the text.
    hud.game.debugSettings().setEnableTapToDefeat(true);
    hud.game.debugSettings().setEnableTapToDefeat(false);
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_FALSE(prompt->activeSelf());
    hud.game.debugSettings().setEnableTapToDefeat(true);
    EXPECT_TRUE(text->gameObject().activeSelf());
}

TEST_F(TapToDefeatFixture, EmitsOnceForEveryClickOnTheTappableAreaWhileShown) {
    hud.Start(*tap);
    int clicks = 0;
    engine::rx::Subscription subscription =
        tap->OnClickAsObservable().Subscribe([&clicks](const engine::rx::Unit&) { ++clicks; });
    Tap();  // hidden: nothing to hit
    EXPECT_EQ(clicks, 0);
    tap->Show();
    Tap();
    Tap();
    EXPECT_EQ(clicks, 2);
    tap->Hide();
    // The prompt is inactive again, so the count stays at 2 even though the subscription is still
    // alive.
    Tap();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace clackway
