/*
 * Checks the rule that picks whether a canvas scales by screen width or by height, and the canvas
 * size that follows from it. Screens taller than 1.8 times their width match the width, others the
 * height. The same table of screens runs through two routes, an installer that also binds the
 * resulting size in a container and a component that applies the rule on injection, so the two
 * cannot drift apart.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "game/progression/select_skin/CanvasScalerAdjuster.h"
#include "game/progression/select_skin/CanvasSize.h"
#include "game/progression/select_skin/CanvasSizeInstaller.h"

using namespace clackway;
using namespace engine::ui;

namespace {

struct ScreenCase {
    glm::vec2 screen;
    // Expected weight: 0 scales by width, 1 by height.
    float match;
    // Expected canvas size in reference units, not in pixels.
    glm::vec2 canvas;
};

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {
protected:
    CanvasScaling() {
        // The engine member is already constructed when this body runs, and the resolution is in
        // place before the canvas and scaler are created.
        Screen::SetResolution(GetParam().screen.x, GetParam().screen.y);
        engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        scaler = &canvasObject.AddComponent<CanvasScaler>();
        scaler->setReferenceResolution({1080.0f, 1920.0f});
        // The opposite of every expected weight, so a weight left alone shows.
        scaler->setMatchWidthOrHeight(0.5f);
    }

    engine::Engine engine;
    CanvasScaler* scaler = nullptr;
};

TEST_P(CanvasScaling, TallScreensMatchWidthAndTheCanvasSizeIsBound) {
    engine::di::Container container;
    CanvasSizeInstaller(*scaler).InstallBindings(container);
    EXPECT_EQ(scaler->matchWidthOrHeight(), GetParam().match);
    EXPECT_TRUE(scaler->gameObject().activeSelf());
    const CanvasSize& size = container.Resolve<CanvasSize>();
    // Resolving twice must give the same object, so everything that asks for the size shares one
    // instance.
    EXPECT_EQ(&size, &container.Resolve<CanvasSize>());
    // The bound size must reflect the new weight; one measured while the weight was still 0.5
    // would be wrong for screens whose shape differs from the reference.
    EXPECT_NEAR(size.width, GetParam().canvas.x, 0.01f);
    EXPECT_NEAR(size.height, GetParam().canvas.y, 0.01f);
}

TEST_P(CanvasScaling, TheAdjusterAppliesTheSameRule) {
    auto& adjuster = engine::GameObject::Create("Adjuster").AddComponent<CanvasScalerAdjuster>();
    adjuster.setCanvasScaler(scaler);
    engine::di::Container container;
    // Injection is what triggers the adjustment, so the scaler has to be assigned before it.
    adjuster.Inject(container);
    EXPECT_EQ(scaler->matchWidthOrHeight(), GetParam().match);
}

// For 540 x 1170 the ratio is about 2.17, so width decides: the scale is 540 / 1080 = 0.5 and the
// height 1170 / 0.5 = 2340. For 1080 x 1920 the ratio is about 1.78, so height decides and the
// scale is 1.
INSTANTIATE_TEST_SUITE_P(Table, CanvasScaling,
                         ::testing::Values(ScreenCase{{1080.0f, 2160.0f}, 0.0f, {1080.0f, 2160.0f}},
                                           ScreenCase{{1080.0f, 1920.0f}, 1.0f, {1080.0f, 1920.0f}},
                                           // Exactly 1.8 is not tall; the height then sets the scale.
                                           ScreenCase{{1000.0f, 1800.0f}, 1.0f, {1000.0f * 1920.0f / 1800.0f, 1920.0f}},
                                           ScreenCase{{540.0f, 1170.0f}, 0.0f, {1080.0f, 2340.0f}}));

// The scaler is optional: with none assigned, injection must return without touching one.
TEST(CanvasScalerAdjuster, WithoutAScalerInjectionDoesNothing) {
    engine::Engine engine;
    auto& adjuster = engine::GameObject::Create("Adjuster").AddComponent<CanvasScalerAdjuster>();
    engine::di::Container container;
    EXPECT_NO_THROW(adjuster.Inject(container));
}

}  // namespace
