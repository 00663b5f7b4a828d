/*
 * Covers the start of the game: the install time stamp, the estimate of how long a topple takes,
 * and the splash that waits for two services before it opens the next scene. The splash tests run
 * the controller in a headless game and steer the wait through two flags, mediation and kit. Time
 * passes only through Step, at 60 frames a second, so waits and fades are checked by counting
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "engine/ui/Image.h"
#include "game/flow/GameSceneLoop.h"
#include "game/flow/InitializeSceneController.h"
#include "game/flow/LoadingSceneController.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

TEST(StartUpTest, InstallTimeIsTheUtcHourStamp) {
    EXPECT_EQ(InitializeSceneController::FormatInstallTime(0), "1970010100");
    // 2026-12-24 09:46:09 UTC.
    EXPECT_EQ(InitializeSceneController::FormatInstallTime(1798105569), "2026122409");
}

TEST(StartUpTest, EstimatedToppingTimeGrowsByFortyMillisecondsAPiece) {
    EXPECT_FLOAT_EQ(GameSceneLoop::GetEstimatedToppingTime(0), 1.5f);
    // 1.5 s base plus 100 pieces at 0.04 s each gives 5.5 s.
    EXPECT_FLOAT_EQ(GameSceneLoop::GetEstimatedToppingTime(100), 5.5f);
}

// The splash over the real scene-loading service, with service checks the test controls.
class LoadingSceneTest : public ::testing::Test {
protected:
    LoadingSceneTest() {
        // An empty scene is enough, since the tests only ask whether it got loaded. The name must
        // match the one Start passes to Setup.
        loading.RegisterScene("Next", [](engine::Scene&, engine::di::SceneContext&) {});
        engine::GameObject& root = engine::GameObject::Create("Splash");
        view.backgroundImage =
            &engine::GameObject::Create("Background", &root.transform()).AddComponent<engine::ui::Image>();
        view.logoImage = &engine::GameObject::Create("Logo", &root.transform()).AddComponent<engine::ui::Image>();
        view.loadingImage = &engine::GameObject::Create("Loading", &root.transform()).AddComponent<engine::ui::Image>();
        view.loading = &view.loadingImage->gameObject();
        view.coverImage = &engine::GameObject::Create("Cover", &root.transform()).AddComponent<engine::ui::Image>();
        // The cover starts inactive so that a test can see the controller switch it on for the
        // fade.
        view.coverImage->gameObject().SetActive(false);
        controller = &root.AddComponent<LoadingSceneController>();
        // The checks read the flags through this at each call, so a test can make a service ready
        // in the middle of the wait.
        controller->SetServiceChecks([this] { return mediation; }, [this] { return kit; });
    }
    // A timeout of 0 sets no limit to the wait. The 0.5 is the length of the fade in seconds, 30
    // frames.
    void Start(float timeout, SplashColor color) { controller->Setup({"Next", timeout, 0.5f, color}, view, &loading); }
    bool NextLoaded() { return game.engine().sceneManager().GetSceneByName("Next") != nullptr; }

    testing::HeadlessGame game{"LoadingSceneTest"};
    // Declared after game because its initializer uses the game's scene manager and project
    // container.
    engine::di::SceneLoading loading{game.engine().sceneManager(), game.project()};
    LoadingSceneBase::View view;
    LoadingSceneController* controller = nullptr;
    bool mediation = false;
    bool kit = false;
};

TEST_F(LoadingSceneTest, SplashColoursFollowTheScheme) {
    Start(0.0f, SplashColor::Black);
    game.Step();
    EXPECT_EQ(view.backgroundImage->color().ToColor32(), engine::Color::Black().ToColor32());
    EXPECT_EQ(view.logoImage->color().ToColor32(), engine::Color::White().ToColor32());

    controller->Setup({"Next", 0.0f, 0.5f, SplashColor::White}, view, &loading);
    // Called by hand because the controller was already started in the step above, under the black
    // scheme.
    controller->Start();
    const engine::Color32 blue = view.logoImage->color().ToColor32();
    EXPECT_EQ(blue, (engine::Color32{50, 184, 231, 255}));
    EXPECT_EQ(view.loadingImage->color().ToColor32(), blue);
}

TEST_F(LoadingSceneTest, WaitsForBothServicesThenFadesAndOpensTheNextScene) {
    Start(0.0f, SplashColor::White);
    mediation = true;
    // Two seconds with only one service ready: neither that service alone nor the zero timeout may
    // end the wait.
    game.Step(120);
    EXPECT_FALSE(controller->movedOn());
    EXPECT_TRUE(view.loading->activeSelf());
    kit = true;
    game.Step();
    EXPECT_TRUE(controller->movedOn());
    EXPECT_FALSE(view.loading->activeSelf());
    EXPECT_TRUE(view.coverImage->gameObject().activeSelf());
    // 15 frames are half of the 0.5 s fade, so the cover is partly opaque and the next scene must
    // not be there yet.
    game.Step(15);
    EXPECT_GT(view.coverImage->color().a, 0.3f);
    EXPECT_LT(view.coverImage->color().a, 1.0f);
    EXPECT_FALSE(NextLoaded());
    EXPECT_TRUE(game.StepUntil([this] { return NextLoaded(); }, 30));
}

TEST_F(LoadingSceneTest, ATimeoutEndsTheWaitWithoutTheServices) {
    Start(1.0f, SplashColor::White);
    // The timeout of 1 s falls at frame 60: 50 frames are too early, and the 20 allowed below
    // reach past it.
    game.Step(50);
    EXPECT_FALSE(controller->movedOn());
    EXPECT_TRUE(game.StepUntil([this] { return controller->movedOn(); }, 20));
}

}  // namespace
}  // namespace clackway
