/*
 * Checks how anchors, pivot, size and canvas scale combine into rectangles in screen pixels. The
 * fixture sets a screen half the size of the scaler's reference resolution, so one canvas unit is
 * half a pixel until a test changes that. Layout values are set in canvas units and worldRect
 * answers in pixels with y upward. No test steps the engine, so results must be current as soon as
 * they are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace engine;
using namespace engine::ui;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectLayout : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so the objects created here already
    // have one.
    RectLayout() {
        Screen::SetResolution(540, 960);
        GameObject& go = GameObject::Create("Canvas");
        canvas = &go.AddComponent<Canvas>();
        scaler = &go.AddComponent<CanvasScaler>();
        scaler->setReferenceResolution({1080, 1920});
    }
    RectTransform& Child(Transform& parent) {
        GameObject& go = GameObject::Create("Child", &parent);
        return go.AddComponent<Image>().rectTransform();
    }
    Engine engine;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace

TEST_F(RectLayout, CanvasCoversTheScreenInCanvasUnits) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->rectTransform().size().x, 1080.0f);
    EXPECT_FLOAT_EQ(canvas->rectTransform().size().y, 1920.0f);
    ExpectRect(canvas->rectTransform().worldRect(), {0, 0, 540, 960});
}

TEST_F(RectLayout, AnchoredChildIsPlacedInScreenPixels) {
    RectTransform& rt = Child(canvas->transform());
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({0, 0});
    rt.setPivot({0, 0});
    rt.setSizeDelta({200, 100});
    rt.setAnchoredPosition({100, 200});
    // Everything is halved: position (100, 200) becomes (50, 100) and size 200 x 100 becomes 100 x
    // 50.
    ExpectRect(rt.worldRect(), {50, 100, 100, 50});
    EXPECT_TRUE(rt.ContainsScreenPoint({50, 100}));
    // x = 150 is 50 + 100, the far edge; leaving it out means that two elements side by side never
    // both contain a point on their shared edge.
    EXPECT_FALSE(rt.ContainsScreenPoint({150, 120}));  // the upper edge is excluded

    // A centred pivot on the top-right anchor.
    RectTransform& corner = Child(canvas->transform());
    corner.setAnchorMin({1, 1});
    corner.setAnchorMax({1, 1});
    corner.setSizeDelta({100, 100});
    corner.setAnchoredPosition({-50, -50});
    // In canvas units the centre is (1080 - 50, 1920 - 50) and the lower-left corner (980, 1820),
    // which halves to (490, 910).
    ExpectRect(corner.worldRect(), {490, 910, 50, 50});
}

TEST_F(RectLayout, StretchedChildrenFollowTheScreenAndKeepTheirAnchoredPositions) {
    RectTransform& full = Child(canvas->transform());
    full.Stretch();
    RectTransform& inner = Child(full.transform());
    inner.setAnchorMin({0.5f, 0});
    inner.setAnchorMax({0.5f, 0});
    inner.setSizeDelta({100, 100});
    inner.setAnchoredPosition({0, 100});
    ExpectRect(full.worldRect(), {0, 0, 540, 960});
    // The anchor is the middle of the bottom edge, so the corner is (540 - 50, 100 - 50) = (490,
    // 50) in units, (245, 25) in pixels.
    ExpectRect(inner.worldRect(), {245, 25, 50, 50});

    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(full.worldRect(), {0, 0, 1080, 1920});
    EXPECT_FLOAT_EQ(inner.anchoredPosition().y, 100.0f);
    ExpectRect(inner.worldRect(), {490, 50, 100, 100});
}

TEST_F(RectLayout, ScalerBlendsWidthAndHeightInLogSpace) {
    struct Case {
        float match;
        float expected;
    };
    // Against 1080 x 1920 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. The even
    // blend is their geometric mean, about 1.118; a plain average would be 1.125.
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.25f}, {0.5f, std::sqrt(1.25f)}};
    for (const Case& c : cases) {
        scaler->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ComputeScaleFactor({1080, 2400}), c.expected, 1e-5f) << c.match;
    }
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->setScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // In this mode the reference resolution no longer counts: 540 px / 2 = 270 units.
    EXPECT_FLOAT_EQ(canvas->rectTransform().size().x, 270.0f);
    EXPECT_THROW(scaler->setReferenceResolution({0, 10}), ArgumentOutOfRangeError);
}
