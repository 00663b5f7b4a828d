// The toast and the review dialog drawn by the game: shown from what the desktop plugin keeps, timed in real time,
// and the dialog answered by taps on its own buttons while it keeps taps from the scene below.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/PhoneOverlays.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "game/services/Toast.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

// Turns seconds into frame counts for the toast times.
constexpr int FPS = 60;

TEST(PhoneOverlaysTest, TheNewestToastShowsForItsShortOrLongWhile) {
    GameHarness game("PhoneOverlaysToast");
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    PhoneOverlays& overlays = game.app().phoneOverlays();
    EXPECT_FALSE(overlays.isToastShown());

    // Both toasts are requested before a frame runs, so the later one replaces the first instead
    // of queueing behind it.
    NativeUtils::ShowToast("first", Toast::LENGTH_SHORT);
    NativeUtils::ShowToast("Saved", Toast::LENGTH_SHORT);
    game.Step();
    ASSERT_TRUE(overlays.isToastShown());
    EXPECT_EQ(overlays.toastText(), "Saved");
    // Integer arithmetic from left to right: 60 * 21 / 10 = 126 frames, or 2.1 s, just past the
    // short toast.
    game.Step(FPS * 21 / 10);
    EXPECT_FALSE(overlays.isToastShown()) << "a short toast is gone after two seconds";

    NativeUtils::ShowToast("Long one", Toast::LENGTH_LONG);
    // Still up after 3 s and gone after one more, so the long toast ends between 3 and 4 s.
    game.Step(FPS * 3);
    EXPECT_TRUE(overlays.isToastShown()) << "a long toast outlasts a short one";
    EXPECT_EQ(overlays.toastText(), "Long one");
    game.Step(FPS);
    EXPECT_FALSE(overlays.isToastShown());
}

TEST(PhoneOverlaysTest, TheReviewDialogIsAnsweredByItsButtonsAndBlocksTheSceneBelow) {
    GameHarness game("PhoneOverlaysReview");
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    PhoneOverlays& overlays = game.app().phoneOverlays();
    engine::Transform& root = overlays.transform();

    struct Case {
        std::string_view button;
        bool answer;
    };
    // Both answers run in one launched game, so the second pass also shows that a new dialog can
    // open after an answered one.
    for (const Case c :
         {Case{PhoneOverlaysObjects::CANCEL_BUTTON, false}, Case{PhoneOverlaysObjects::OK_BUTTON, true}}) {
        // Empty means not answered yet, which a plain bool could not tell from the answer false.
        // The callback writes to it by reference, so it must outlive the dialog; the dialog is
        // answered within the same pass.
        std::optional<bool> heard;
        NativeUtils::OpenReviewDialog("Enjoying it?", "Tell us", "Rate us", "Not now", [&](bool b) { heard = b; });
        game.Step();
        ASSERT_TRUE(overlays.isDialogShown());
        // Taps anywhere else land on the dialog's backdrop, not on the game.
        const engine::ui::Graphic* under = game.app().ui().Raycast({10.0f, 10.0f});
        ASSERT_NE(under, nullptr);
        // The topmost graphic at a point near the screen corner has to belong to the overlays,
        // otherwise a tap there would reach the game.
        EXPECT_TRUE(under->transform().IsChildOf(root)) << under->gameObject().name();

        const engine::Transform* button = root.Find("ReviewDialog")->Find("ReviewPanel")->Find(c.button);
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = engine::ui::RectTransform::On(button->gameObject()).worldRect().center();
        // Press and release at the button's centre with a frame between them, so the tap takes the
        // same pointer path as a real one.
        game.PointerDown(at);
        game.Step();
        game.PointerUp(at);
        game.Step();
        ASSERT_TRUE(heard.has_value()) << c.button;
        EXPECT_EQ(*heard, c.answer);
        // The answer must clear the request kept on the native side as well as the drawn dialog.
        EXPECT_FALSE(game.native().hasReviewDialog());
        EXPECT_FALSE(overlays.isDialogShown());
    }
}

}  // namespace
}  // namespace clackway::testing
