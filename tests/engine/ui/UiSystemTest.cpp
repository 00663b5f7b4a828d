/*
 * Feeds synthetic presses, moves and releases to the UI system and checks which objects hear about
 * them and in what order. Calls on the PointerSource queue up, and the next engine step delivers
 * them to the handlers under the pointer. Small recording components append "<name>:<event>" to
 * one shared log, so an expected list pins both the receivers and the order across objects. The
 * tests cover stacking, bubbling, buttons, a disabled event system and drags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Writes "<name>:<event>" for every pointer event it receives.
struct Recorder final : Component,
                        IPointerDownHandler,
                        IPointerUpHandler,
                        IPointerClickHandler,
                        IBeginDragHandler,
                        IDragHandler,
                        IEndDragHandler {
    // Holds a reference to the test's log, so several recorders write one common sequence.
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        Add("begin");
        // Keeps where the press went down, which differs from where the pointer was when the drag
        // was recognised.
        beginPress = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void Add(const char* what) { _log.push_back(name() + ":" + what); }

    std::vector<glm::vec2> deltas;
    // Negative, so it cannot be mistaken for a press on the screen if no drag ever begins.
    glm::vec2 beginPress{-1.0f};

private:
    std::vector<std::string>& _log;
};

// Only takes drags (a scrolling list).
struct DragOnly final : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // It handles no press events, so on a parent it can take over a drag without having been the
    // object pressed.
    explicit DragOnly(std::vector<std::string>& log) : _log(log) {}
    void OnBeginDrag(PointerEventData&) override { _log.push_back(name() + ":begin"); }
    void OnDrag(PointerEventData&) override { _log.push_back(name() + ":drag"); }
    void OnEndDrag(PointerEventData&) override { _log.push_back(name() + ":end"); }

private:
    std::vector<std::string>& _log;
};

// Only takes presses (a button's highlight).
struct PressOnly final : Component, IPointerDownHandler, IPointerUpHandler {
    // Stands beside a Button, which writes nothing to the log, to show when the press starts and
    // ends.
    explicit PressOnly(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { _log.push_back(name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { _log.push_back(name() + ":up"); }

private:
    std::vector<std::string>& _log;
};

class PointerDelivery : public ::testing::Test {
protected:
    // Runs after the engine member is constructed, which the objects created here need. The canvas
    // has no scaler, so layout units equal screen pixels.
    PointerDelivery() {
        Screen::SetResolution(1000, 2000);
        eventSystem = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        canvas = &MakeCanvas("Canvas", 0);
    }
    Canvas& MakeCanvas(const char* name, int sortingOrder) {
        auto& c = GameObject::Create(name).AddComponent<Canvas>();
        c.setSortingOrder(sortingOrder);
        return c;
    }
    // A square image with its lower-left corner at `min` (screen pixels, scale factor 1).
    Image& Element(const char* name, Transform& parent, glm::vec2 min, float side) {
        GameObject& go = GameObject::Create(name, &parent);
        auto& image = go.AddComponent<Image>();
        RectTransform& rt = image.rectTransform();
        // With anchors and pivot all at zero, the anchored position is the lower-left corner
        // itself and the size delta is the full size: min (100, 100) with side 200 covers 100 to
        // 300.
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({side, side});
        rt.setAnchoredPosition(min);
        return image;
    }
    Recorder& Record(Image& image) { return image.gameObject().AddComponent<Recorder>(log); }
    PointerSource& pointer() { return UiSystem::Current()->pointer(); }
    // Events queued since the last frame reach the handlers only during this step.
    void Frame() { engine.Step(0.02f); }
    // Press and release land in the same frame, and both must still be delivered, in order.
    void Tap(glm::vec2 at) {
        pointer().Down(at);
        pointer().Up(at);
        Frame();
    }

    Engine engine;
    EventSystem* eventSystem = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PointerDelivery, TheTopmostRaycastTargetReceivesTheEvent) {
    Image& a = Element("a", canvas->transform(), {0, 0}, 200);
    Image& b = Element("b", canvas->transform(), {100, 100}, 200);
    Record(a);
    Record(b);

    Tap({150, 150});  // both: the later sibling lies on top
    Tap({50, 50});    // only a
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up", "b:click", "a:down", "a:up", "a:click"}));

    log.clear();
    // b still lies on top, but the raycast now passes through it to a.
    b.setRaycastTarget(false);
    Tap({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));

    // A higher sorting order lies above the canvases enabled before and after it.
    log.clear();
    Canvas& top = MakeCanvas("Top", 5);
    Record(Element("overlay", top.transform(), {0, 0}, 500));
    // This canvas is enabled after Top yet has a lower order, so it shows that sorting order
    // outranks the order of enabling.
    Record(Element("later", MakeCanvas("Later", 0).transform(), {0, 0}, 500));
    Tap({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"overlay:down", "overlay:up", "overlay:click"}));

    log.clear();
    top.gameObject().SetActive(false);
    Tap({150, 150});  // equal orders: the canvas enabled later wins
    EXPECT_EQ(log, (std::vector<std::string>{"later:down", "later:up", "later:click"}));
}

TEST_F(PointerDelivery, EventsBubbleToTheNearestHandlerAboveTheHit) {
    Image& panel = Element("panel", canvas->transform(), {0, 0}, 400);
    Record(panel);
    // The icon is hit first, being the child on top; the events then climb to the panel, whose
    // recorder logs them.
    Element("icon", panel.transform(), {10, 10}, 50);  // a graphic without handlers
    Tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
    // The answer stays valid after the release, from the pointer's last position.
    EXPECT_TRUE(UiSystem::Current()->IsPointerOverGameObject());
    log.clear();
    Tap({900, 1900});  // over nothing
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(UiSystem::Current()->IsPointerOverGameObject());
}

TEST_F(PointerDelivery, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    Image& image = Element("button", canvas->transform(), {0, 0}, 100);
    auto& button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button.OnClickAsObservable().Subscribe([&clicks](const rx::Unit&) { ++clicks; });

    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    pointer().Down({50, 50});
    // Nothing lies under (500, 500), so the release has no button to click.
    pointer().Up({500, 500});  // released elsewhere
    Frame();
    EXPECT_EQ(clicks, 1);
    button.setInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDelivery, DisabledEventSystemDeliversNothingButThePointerIsStillPolled) {
    Record(Element("a", canvas->transform(), {0, 0}, 200));
    eventSystem->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    pointer().Down({50, 50});
    Frame();
    // The source keeps its own state up to date even with no event system to deliver to.
    EXPECT_TRUE(pointer().isPressed());
    EXPECT_EQ(pointer().position(), glm::vec2(50, 50));
    // Re-enabled while held: the press made while locked is not finished with a stale up or click.
    eventSystem->setEnabled(true);
    // The release finds no delivered press to match, so neither up nor click is sent. The tap
    // further down shows that the next full press works normally.
    pointer().Up({50, 50});
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pointer().isPressed());

    Tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(PointerDelivery, DragBeginsPastTheThresholdAndEndsOnRelease) {
    Recorder& a = Record(Element("a", canvas->transform(), {0, 0}, 500));
    pointer().Down({100, 100});
    Frame();
    pointer().Move({105, 100});  // under the 10 px threshold
    Frame();
    pointer().Move({130, 100});
    Frame();
    // Move and release share a frame; the move is delivered as a drag before the release ends it.
    pointer().Move({150, 110});
    pointer().Up({150, 110});
    Frame();
    // The same object takes drag and click, so the click survives the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:drag", "a:up", "a:click", "a:end"}));
    EXPECT_EQ(a.beginPress, glm::vec2(100, 100));
    ASSERT_EQ(a.deltas.size(), 2u);
    // The small move to 105 raised no event but did advance the pointer, so the first delta is 130
    // - 105 = 25, not 30 from the press.
    EXPECT_EQ(a.deltas[0], glm::vec2(25, 0));
    EXPECT_EQ(a.deltas[1], glm::vec2(20, 10));
}

TEST_F(PointerDelivery, ADragTakenByAParentCancelsTheChildsClick) {
    Image& list = Element("list", canvas->transform(), {0, 0}, 500);
    list.gameObject().AddComponent<DragOnly>(log);
    Image& item = Element("item", list.transform(), {0, 0}, 100);
    auto& button = item.gameObject().AddComponent<Button>();
    // Gives the item press events in the log, as the button alone would only show its clicks.
    item.gameObject().AddComponent<PressOnly>(log);
    int clicks = 0;
    auto sub = button.OnClickAsObservable().Subscribe([&clicks](const rx::Unit&) { ++clicks; });

    pointer().Down({50, 50});
    pointer().Move({50, 80});
    // Still over the item, which covers 0 to 100, so the click is lost to the drag and not to
    // leaving the button.
    pointer().Up({50, 80});
    Frame();
    // As soon as the list takes the drag, the item gets its up, before the first drag event. The
    // real release then ends only the drag, with no second up and no click.
    EXPECT_EQ(log, (std::vector<std::string>{"item:down", "list:begin", "item:up", "list:drag", "list:end"}));
    EXPECT_EQ(clicks, 0);
}
