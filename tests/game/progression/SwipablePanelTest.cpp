#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/select_skin/CanvasSizeInstaller.h"
#include "game/progression/select_skin/SwipablePanel.h"

using namespace clackway;
using namespace engine::ui;

namespace {

constexpr int PAGES = 3;
// Half the reference resolution: one screen pixel is two canvas units, so conversions show.
constexpr float SCREEN_WIDTH = 540.0f;
constexpr float SCREEN_HEIGHT = 960.0f;
constexpr float CANVAS_WIDTH = 1080.0f;
constexpr float FRAME = 1.0f / 60.0f;
// Movement that starts a drag; the event system drops it, so it never moves the strip.
constexpr float PICKUP = 20.0f;
constexpr int QUICK = 1;  // movement frames of a flick
constexpr int SLOW = 30;  // movement frames of a drag (half a second)

// The shop's layout in miniature: a strip of pages side by side under a scaled screen-space canvas, pages that
// catch the pointer and pass it to the strip.
class Panel : public ::testing::Test {
protected:
    Panel() {
        Screen::SetResolution(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine::GameObject::Create("EventSystem").AddComponent<EventSystem>();
        engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& scaler = canvasObject.AddComponent<CanvasScaler>();
        scaler.setReferenceResolution({CANVAS_WIDTH, 1920.0f});

        engine::GameObject& strip = engine::GameObject::Create("SwipablePanel", &canvasObject.transform());
        auto& image = strip.AddComponent<Image>();
        RectTransform& rect = image.rectTransform();
        rect.setAnchorMin({0.0f, 0.5f});
        rect.setAnchorMax({0.0f, 0.5f});
        rect.setPivot({0.0f, 0.5f});
        rect.setSizeDelta({CANVAS_WIDTH * (PAGES - 1), 1920.0f});
        rect.setAnchoredPosition({0.0f, 40.0f});
        for (int i = 0; i < PAGES; ++i) {
            engine::GameObject& page = engine::GameObject::Create("Page", &strip.transform());
            RectTransform& pageRect = page.AddComponent<Image>().rectTransform();
            pageRect.setAnchorMin({0.0f, 0.5f});
            pageRect.setAnchorMax({0.0f, 0.5f});
            pageRect.setSizeDelta({CANVAS_WIDTH, 1920.0f});
            pageRect.setAnchoredPosition({CANVAS_WIDTH * 0.5f + CANVAS_WIDTH * static_cast<float>(i), 0.0f});
        }

        panel = &strip.AddComponent<SwipablePanel>();
        panel->setPageCount(PAGES);
        CanvasSizeInstaller(scaler).InstallBindings(container);
        panel->Inject(container);
        panel->Initialize();
        subs.push_back(panel->OnTapAsObservable().Subscribe([this](const glm::vec2& p) { taps.push_back(p); }));
        subs.push_back(panel->OnMovingAsObservable().Subscribe([this](const glm::vec2& p) { moves.push_back(p); }));
        subs.push_back(panel->OnMoveFinishedAsObservable().Subscribe([this](const int& i) { finished.push_back(i); }));
        Frame();
    }

    PointerSource& pointer() { return UiSystem::Current()->pointer(); }
    void Frame(int frames = 1) { engine.StepFrames(frames, FRAME); }
    // Long enough for any snap or slide to end.
    void Settle() { Frame(30); }
    float x() const { return panel->swipeGroup().anchoredPosition().x; }
    static float PageX(int page) { return -CANVAS_WIDTH * static_cast<float>(page); }

    // Presses, picks the strip up and moves `pages` page widths (negative: leftwards, toward later pages) over
    // `frames` frames, still holding; Release lets go where it stopped.
    void Hold(float pages, int frames) {
        const float direction = pages < 0.0f ? -1.0f : 1.0f;
        const float pressX = direction < 0.0f ? 450.0f : 90.0f;
        const float startX = pressX + direction * PICKUP;
        const float distance = pages * SCREEN_WIDTH;
        pointer().Down({pressX, 300.0f});
        Frame();
        pointer().Move({startX, 300.0f});
        Frame();
        for (int i = 1; i <= frames; ++i) {
            pointer().Move({startX + distance * static_cast<float>(i) / static_cast<float>(frames), 300.0f});
            Frame();
        }
    }
    void Release() {
        pointer().Up(pointer().position());
        Frame();
    }
    void Drag(float pages, int frames) {
        Hold(pages, frames);
        Release();
    }

    void ShowPage(int page) {
        panel->Slide(page);
        Settle();
        moves.clear();
        finished.clear();
    }

    engine::Engine engine;
    engine::di::Container container;
    SwipablePanel* panel = nullptr;
    std::vector<engine::rx::Subscription> subs;
    std::vector<glm::vec2> taps, moves;
    std::vector<int> finished;
};

TEST_F(Panel, SetUpTakesTheCanvasWidthAndTheStartingPosition) {
    EXPECT_EQ(panel->defaultPosition(), glm::vec2(0.0f, 40.0f));
    EXPECT_EQ(panel->currentIndex(), 0);
    EXPECT_EQ(&panel->swipeGroup(), &panel->rectTransform());
    // A 54-pixel step is a tenth of the screen, so a tenth of the canvas: left is allowed from page 0, right is not.
    EXPECT_EQ(panel->calcDiffPositionOnCanvas({-54.0f, 7.0f}), glm::vec2(-108.0f, 0.0f));
    EXPECT_EQ(panel->calcDiffPositionOnCanvas({54.0f, 0.0f}), glm::vec2(0.0f, 0.0f));
}

struct SnapCase {
    int fromPage;
    float pages;
    int expected;
};

class PanelSnap : public Panel, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(PanelSnap, ASlowDragEndsOnTheNearestPage) {
    const SnapCase c = GetParam();
    ShowPage(c.fromPage);
    Hold(c.pages, SLOW);
    EXPECT_NEAR(x(), PageX(c.fromPage) + c.pages * CANVAS_WIDTH, 0.01f) << "the strip follows the finger";
    Release();
    Settle();
    EXPECT_EQ(panel->currentIndex(), c.expected);
    EXPECT_FLOAT_EQ(x(), PageX(c.expected));
    EXPECT_FLOAT_EQ(panel->swipeGroup().anchoredPosition().y, 40.0f);
    EXPECT_EQ(finished, std::vector<int>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, PanelSnap,
                         ::testing::Values(SnapCase{0, -0.6f, 1}, SnapCase{0, -0.4f, 0}, SnapCase{2, 0.6f, 1},
                                           // Halves go to the even neighbour.
                                           SnapCase{0, -0.5f, 0}, SnapCase{1, -0.5f, 2}, SnapCase{1, 0.5f, 0}));

TEST_F(Panel, DraggingBeyondTheFirstPageLeavesTheStripInPlaceAndSnapsBack) {
    Drag(0.5f, SLOW);
    ASSERT_FALSE(moves.empty());
    for (const glm::vec2& p : moves) EXPECT_EQ(p.x, 0.0f);
    Settle();
    EXPECT_EQ(x(), 0.0f);
    EXPECT_EQ(finished, std::vector<int>{0});
}

TEST_F(Panel, AStepThatWouldOvershootTheLastPageIsDroppedWhole) {
    ShowPage(1);
    pointer().Down({530.0f, 300.0f});
    Frame();
    pointer().Move({510.0f, 300.0f});
    Frame();
    // Two steps of 0.6 pages: the second would pass page 2.
    for (float toX : {186.0f, -138.0f}) {
        pointer().Move({toX, 300.0f});
        Frame();
    }
    const float afterFirstStep = PageX(1) - 0.6f * CANVAS_WIDTH;
    ASSERT_EQ(moves.size(), 2u);
    for (const glm::vec2& p : moves) EXPECT_NEAR(p.x, afterFirstStep, 0.01f);
}

TEST_F(Panel, TheStripFollowsOnlyOnceAStepPassesTwoPixels) {
    pointer().Down({450.0f, 300.0f});
    Frame();
    pointer().Move({430.0f, 300.0f});
    Frame();
    // Creeping steps are skipped until one passes the threshold; from then on every step counts.
    for (float toX : {428.5f, 427.0f, 424.0f, 422.5f}) {
        pointer().Move({toX, 300.0f});
        Frame();
    }
    EXPECT_EQ(moves, (std::vector<glm::vec2>{{-6.0f, 40.0f}, {-9.0f, 40.0f}}));
}

struct FlickCase {
    int fromPage;
    float pages;
    int frames;
    int expected;
};

class PanelFlick : public Panel, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(PanelFlick, AQuickFlickMovesOnePageFromWhereTheSnapWouldLand) {
    const FlickCase c = GetParam();
    ShowPage(c.fromPage);
    Drag(c.pages, c.frames);
    Settle();
    EXPECT_EQ(panel->currentIndex(), c.expected);
    EXPECT_FLOAT_EQ(x(), PageX(c.expected));
    // The flick's slide replaced the snap's animation, which therefore reported nothing.
    EXPECT_EQ(finished, std::vector<int>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, PanelFlick,
                         ::testing::Values(FlickCase{0, -0.1f, QUICK, 1}, FlickCase{2, -0.1f, QUICK, 2},
                                           FlickCase{1, 0.1f, QUICK, 0}, FlickCase{1, -0.1f, QUICK, 2},
                                           // Too slow for a flick: only the snap.
                                           FlickCase{0, -0.1f, SLOW, 0}));

TEST_F(Panel, SlidesAnimateWithAnOutCubicAndReportEveryStep) {
    panel->SlideRight();
    EXPECT_EQ(panel->currentIndex(), 1);
    Frame(6);  // half the move's time
    EXPECT_NEAR(x(), PageX(1) * 0.875f, 1.0f);
    EXPECT_EQ(moves.size(), 6u);
    EXPECT_TRUE(finished.empty());
    Settle();
    EXPECT_EQ(moves.back(), glm::vec2(PageX(1), 40.0f));
    EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(Panel, ANewMoveCancelsTheRunningOneWithoutAReport) {
    panel->SlideRight();
    Frame(3);
    panel->SlideRight();
    Settle();
    EXPECT_EQ(finished, std::vector<int>{2});
    EXPECT_FLOAT_EQ(x(), PageX(2));
}

TEST_F(Panel, SlidesBeyondEitherEndAreIgnored) {
    panel->SlideLeft();
    Settle();
    ShowPage(PAGES - 1);
    panel->SlideRight();
    panel->Slide(-3);
    Settle();
    EXPECT_EQ(panel->currentIndex(), PAGES - 1);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(Panel, TapsReportTheirScreenPosition) {
    pointer().Down({200.0f, 300.0f});
    pointer().Up({200.0f, 300.0f});
    Frame();
    EXPECT_EQ(taps, (std::vector<glm::vec2>{{200.0f, 300.0f}}));
}

TEST_F(Panel, WhileNotDraggableTapsDragsAndFlicksAreIgnored) {
    panel->setDraggable(false);
    pointer().Down({200.0f, 300.0f});
    pointer().Up({200.0f, 300.0f});
    Frame();
    Drag(-0.6f, SLOW);
    Drag(-0.1f, QUICK);
    Settle();
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(x(), 0.0f);
    // Slides are for the shop's buttons and still work.
    panel->SlideRight();
    Settle();
    EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(Panel, DestroyingThePanelStopsItsAnimation) {
    panel->SlideRight();
    Frame(2);
    const RectTransform& strip = panel->swipeGroup();
    engine::Destroy(*panel);
    Frame();  // the panel goes at the end of this frame
    const float stoppedAt = strip.anchoredPosition().x;
    Settle();
    EXPECT_EQ(strip.anchoredPosition().x, stoppedAt);
    EXPECT_TRUE(finished.empty());
}

}  // namespace
