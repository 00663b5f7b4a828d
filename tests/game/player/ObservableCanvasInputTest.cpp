/*
 * Runs ObservableCanvasInput on a full-screen image and records its begin, update and end streams.
 * Unlike a polled input, it gets its touches through the event system, so other controls can cover
 * it and a disabled event system cuts it off. A gesture still has to end exactly once, whether by
 * a release, a release it was never told about, or an application pause. Pointer events are queued
 * first and take effect when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/player/ObservableCanvasInput.h"

using namespace clackway;
using namespace engine::ui;
using Positions = std::vector<glm::vec2>;

namespace {

class CanvasInput : public ::testing::Test {
protected:
    CanvasInput() {
        Screen::SetResolution(1000, 2000);
        eventSystem = &engine::GameObject::Create("EventSystem").AddComponent<EventSystem>();
        canvas = &engine::GameObject::Create("Canvas").AddComponent<Canvas>();
        engine::GameObject& area = engine::GameObject::Create("InputArea", &canvas->transform());
        // The image gives the element an area that touches can hit, and stretching it over the
        // canvas makes the whole screen respond.
        area.AddComponent<Image>().rectTransform().Stretch();
        input = &area.AddComponent<ObservableCanvasInput>();
        // Subscribing comes before Start has run, so the streams must already be usable then and
        // deliver once the pipelines are built.
        subs.push_back(input->BeginAsObservable().Subscribe([this](const glm::vec2& p) { begins.push_back(p); }));
        subs.push_back(input->UpdateAsObservable().Subscribe([this](const glm::vec2& p) { updates.push_back(p); }));
        subs.push_back(input->EndAsObservable().Subscribe([this](const glm::vec2& p) { ends.push_back(p); }));
        Frame();  // Start builds the pipelines
    }
    PointerSource& pointer() { return UiSystem::Current()->pointer(); }
    void Frame() { engine.Step(0.02f); }

    engine::Engine engine;
    EventSystem* eventSystem = nullptr;
    Canvas* canvas = nullptr;
    ObservableCanvasInput* input = nullptr;
    std::vector<engine::rx::Subscription> subs;
    Positions begins, updates, ends;
};

}  // namespace

TEST_F(CanvasInput, ATapBeginsAndEndsWithoutAnUpdate) {
    pointer().Down({100, 200});
    // Press and release fall within one frame, and neither may be lost. The second frame gives a
    // stray update or a repeated end the chance to show up.
    pointer().Up({100, 200});
    Frame();
    Frame();
    EXPECT_EQ(begins, (Positions{{100, 200}}));
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(ends, (Positions{{100, 200}}));
}

TEST_F(CanvasInput, UpdatesOnlyOnFramesWithMovementAndEndsOnceAtTheUpPosition) {
    pointer().Down({100, 100});
    Frame();
    pointer().Move({150, 100});
    Frame();
    Frame();                    // held still
    pointer().Move({-5, 100});  // off the screen: dropped
    Frame();
    // Screen limits are inclusive, so (1000, 2000) gives an update on a screen of that size, while
    // x = -5 gives none.
    pointer().Move({1000, 2000});  // the screen's far corner is still inside
    Frame();
    pointer().Up({160, 120});
    Frame();
    Frame();
    EXPECT_EQ(begins, (Positions{{100, 100}}));
    EXPECT_EQ(updates, (Positions{{150, 100}, {1000, 2000}}));
    // The end carries the position of the release itself, not that of the last update at (1000,
    // 2000).
    EXPECT_EQ(ends, (Positions{{160, 120}}));
}

TEST_F(CanvasInput, AReleaseTheElementNeverHearsOfEndsWithTheLastKnownPosition) {
    pointer().Down({100, 100});
    Frame();
    pointer().Move({130, 140});
    Frame();
    // With the event system off, the element learns of neither the move nor the release. The
    // gesture must still end, and it does so at (130, 140), the last position the element was
    // given, rather than at (300, 300).
    eventSystem->setEnabled(false);
    pointer().Move({300, 300});
    pointer().Up({300, 300});
    Frame();
    Frame();
    EXPECT_EQ(updates, (Positions{{130, 140}}));
    EXPECT_EQ(ends, (Positions{{130, 140}}));
}

TEST_F(CanvasInput, ApplicationPauseEndsTheGesture) {
    pointer().Down({100, 100});
    Frame();
    pointer().Pause(true);
    Frame();
    // The pointer was never released, yet this move gives no update, because the pause has already
    // closed the gesture.
    pointer().Move({200, 200});
    Frame();
    EXPECT_EQ(ends, (Positions{{100, 100}}));
    EXPECT_TRUE(updates.empty());
}

TEST_F(CanvasInput, ASecondFingerStartsNoSecondGesture) {
    pointer().Down({100, 100}, 0);
    Frame();
    // The second touch has a pointer id of its own. It neither begins a gesture nor ends the one
    // held by the first finger.
    pointer().Down({500, 500}, 1);
    Frame();
    EXPECT_EQ(begins, (Positions{{100, 100}}));
    EXPECT_TRUE(ends.empty());
}

TEST_F(CanvasInput, AControlAboveTheElementTakesTheTouch) {
    engine::GameObject& buttonObject = engine::GameObject::Create("Button", &canvas->transform());
    auto& image = buttonObject.AddComponent<Image>();
    // Anchors and pivot at (0, 0) with a size of 200 make the button cover 0 to 200 on both axes.
    // The touch at (50, 50) hits it, and the one at (500, 500) reaches the element behind.
    image.rectTransform().setAnchorMin({0, 0});
    image.rectTransform().setAnchorMax({0, 0});
    image.rectTransform().setPivot({0, 0});
    image.rectTransform().setSizeDelta({200, 200});
    image.rectTransform().setAnchoredPosition({0, 0});
    buttonObject.AddComponent<Button>();
    pointer().Down({50, 50});
    pointer().Up({50, 50});
    Frame();
    EXPECT_TRUE(begins.empty());
    pointer().Down({500, 500});
    Frame();
    EXPECT_EQ(begins, (Positions{{500, 500}}));
}

TEST_F(CanvasInput, DisplayScaleTurnsPixelsIntoInputUnits) {
    // The scale changes after the pipelines were built, so it has to be read when a position
    // arrives and not stored at the start. Pixel (300, 100) then becomes (150, 50).
    Screen::SetScale(2.0f);
    EXPECT_FLOAT_EQ(ObservableCanvasInput::scale(), 2.0f);
    pointer().Down({100, 100});
    Frame();
    pointer().Move({300, 100});
    Frame();
    pointer().Up({300, 100});
    Frame();
    EXPECT_EQ(begins, (Positions{{50, 50}}));
    EXPECT_EQ(updates, (Positions{{150, 50}}));
    EXPECT_FLOAT_EQ(updates[0].x - begins[0].x, 100.0f);  // 200 pixels are 100 input units
    EXPECT_EQ(ends, (Positions{{150, 50}}));
}
