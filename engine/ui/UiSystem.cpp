/*
 * Turns queued pointer events into calls on UI components. OnInput drains the queue into Dispatch,
 * which updates the pointer's own state and passes it to OnDown, OnMove or OnUp, provided an event
 * system is registered. Down and up cast a ray through the registered canvases, and the nearest
 * object up the hierarchy with a fitting handler receives the call. The pressed, dragged and hit
 * objects are kept between events as Weak references, which Fill copies into the event data before
 * handlers see it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {

// The component as handler I when it may receive events now.
template <typename I>
I* HandlerOf(Component& c) {
    // Checked anew for each component, so one disabled or destroyed by an earlier handler in the
    // same pass is skipped.
    if (c.isDestroyed() || !c.isActiveAndEnabled()) return nullptr;
    return dynamic_cast<I*>(&c);
}

template <typename I>
bool HasHandler(const GameObject& object) {
    for (int i = 0; i < object.componentCount(); ++i)
        if (HandlerOf<I>(object.GetComponentAt(i))) return true;
    return false;
}

// The nearest object from `start` up through its parents that handles I.
template <typename I>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        if (HasHandler<I>(*go)) return go;
    return nullptr;
}

// Calls every handler I on the object; a failing handler is logged and the others still run.
template <typename I, typename F>
bool Execute(GameObject* object, std::string_view what, F&& call) {
    if (!object) return false;
    bool handled = false;
    // Re-read the count: a handler may add components.
    for (int i = 0; i < object->componentCount(); ++i) {
        if (I* handler = HandlerOf<I>(object->GetComponentAt(i))) {
            // Set before the call, so a handler that fails still counts as having handled the
            // event.
            handled = true;
            detail::CallHook(what, object->name(), [&] { call(*handler); });
        }
    }
    return handled;
}

// Only the nearest object with such a handler is called; its ancestors are not. The result is null
// when no object up to the root handles I.
template <typename I, typename F>
GameObject* ExecuteHierarchy(GameObject* start, std::string_view what, F&& call) {
    GameObject* target = GetEventHandler<I>(start);
    Execute<I>(target, what, call);
    return target;
}

}  // namespace

UiSystem::UiSystem() : _screenSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT) {
    _candidates.reserve(64);
    _hits.reserve(64);
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Install(Engine& engine) {
    if (auto* system = engine.GetSystem<UiSystem>()) return *system;
    return engine.AddSystem<UiSystem>();
}

void UiSystem::SetScreenSize(glm::vec2 size) {
    _screenSize = size;
    // Indexing with the size read again on each pass tolerates a layout that registers or
    // unregisters canvases, which would invalidate an iterator.
    for (std::size_t i = 0; i < _canvases.size(); ++i) _canvases[i]->ApplyLayout();
}

EventSystem* UiSystem::currentEventSystem() const {
    // The one registered longest is in charge; the next takes over when it unregisters.
    return _eventSystems.empty() ? nullptr : _eventSystems.front();
}

// Walks parents before children and earlier siblings before later ones, so a higher depth means
// further in front. An inactive object hides its whole subtree, but one that is merely missed does
// not: a child reaching outside its parent can still be hit. Graphics on the same object share a
// depth.
void UiSystem::CollectCandidates(GameObject& object, glm::vec2 point, int sortingOrder, int canvasIndex, int& depth) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
        if (!graphic || graphic->isDestroyed() || !graphic->isActiveAndEnabled() || !graphic->raycastTarget()) continue;
        if (graphic->rectTransform().ContainsScreenPoint(point))
            _candidates.push_back({graphic, sortingOrder, canvasIndex, depth});
    }
    ++depth;
    for (Transform* child : object.transform().children())
        CollectCandidates(child->gameObject(), point, sortingOrder, canvasIndex, depth);
}

void UiSystem::RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out) {
    out.clear();
    _candidates.clear();
    int depth = 0;
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas& canvas = *_canvases[i];
        if (!canvas.receivesPointerEvents()) continue;
        CollectCandidates(canvas.gameObject(), screenPoint, canvas.sortingOrder(), static_cast<int>(i), depth);
    }
    // Sorts the front-most first: by sorting order, then the later registered canvas, then depth.
    // With equal sorting orders, a hit on canvas 1 beats one on canvas 0 whatever their depths.
    // Stability keeps graphics of one object in component order.
    std::stable_sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.depth > b.depth;
    });
    for (const Candidate& c : _candidates) out.push_back(c.graphic);
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    // The hit list is a member reused to save allocations, so its contents last only until the
    // next Raycast.
    RaycastAll(screenPoint, _hits);
    return _hits.empty() ? nullptr : _hits.front();
}

bool UiSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0 || pointerId >= PointerSource::MAX_POINTERS) return false;
    return _states[pointerId].current.get() != nullptr;
}

void UiSystem::OnInput() {
    if (!_pointer.hasPending()) return;
    _pointer.Drain([this](const PointerSource::Event& e) { Dispatch(e); });
}

void UiSystem::Fill(PointerState& state) {
    state.data.pointerPress = state.press.get();
    state.data.pointerDrag = state.drag.get();
    state.data.pointerCurrentRaycast = state.current.get();
}

void UiSystem::Dispatch(const PointerSource::Event& event) {
    using Kind = PointerSource::Kind;
    if (event.kind == Kind::Pause || event.kind == Kind::Resume) return;
    PointerState& state = _states[event.pointerId];
    state.data.pointerId = event.pointerId;
    // Has to come before the position is overwritten: a pointer going from x 100 to 130 gives a
    // delta of 30.
    state.data.delta = event.position - state.data.position;
    state.data.position = event.position;

    EventSystem* eventSystem = currentEventSystem();
    if (!eventSystem) {
        // A locked UI forgets presses instead of finishing them later with stale events.
        state = PointerState{};
        // The id and position survive the reset, so the next delta is measured from here and not
        // from the origin.
        state.data.pointerId = event.pointerId;
        state.data.position = event.position;
        return;
    }
    const int threshold = eventSystem->pixelDragThreshold();
    switch (event.kind) {
        case Kind::Down:
            OnDown(state);
            break;
        case Kind::Move:
            OnMove(state, threshold);
            break;
        case Kind::Up:
            OnUp(state);
            break;
        default:
            break;
    }
}

void UiSystem::OnDown(PointerState& state) {
    Graphic* hit = Raycast(state.data.position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    state.current = Weak<GameObject>(hitObject);
    state.pressed = true;
    // The distance from where the pointer was last seen to a new touch is a jump, not a movement,
    // so the delta is cleared.
    state.data.delta = glm::vec2(0.0f);
    state.data.pressPosition = state.data.position;
    state.data.eligibleForClick = true;
    state.data.dragging = false;
    state.press.Reset();
    state.drag.Reset();
    // Filled after the resets, so that OnPointerDown does not see the objects of the previous
    // press.
    Fill(state);
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hitObject, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(state.data); });
    // An object that handles only clicks still becomes the pressed one, as OnUp needs it to
    // recognise a click.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hitObject);
    state.press = Weak<GameObject>(press);
    state.drag = Weak<GameObject>(GetEventHandler<IDragHandler>(hitObject));
}

void UiSystem::OnMove(PointerState& state, int threshold) {
    // Moves without a press are ignored, and moves cast no ray, so the current object stays the
    // one found by the last down or up.
    if (!state.pressed) return;
    GameObject* drag = state.drag.get();
    if (!drag) return;
    if (!state.data.dragging) {
        const glm::vec2 moved = state.data.position - state.data.pressPosition;
        const float t = static_cast<float>(threshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and starts the drag. Once dragging, the threshold no longer applies, even if
        // the pointer returns.
        if (glm::dot(moved, moved) < t * t) return;
        state.data.dragging = true;
        Fill(state);
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(state.data); });
        // A drag taken over by another handler (a list around a button) cancels the press: no click.
        GameObject* press = state.press.get();
        // When one object is both pressed and dragged, the press stays, so it can still receive a
        // click on release.
        if (press && press != drag) {
            Fill(state);
            Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
            state.data.eligibleForClick = false;
            state.press.Reset();
        }
    }
    // Filled again because the press may just have been dropped. The move that begins a drag also
    // delivers the first OnDrag.
    Fill(state);
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(state.data); });
}

void UiSystem::OnUp(PointerState& state) {
    if (!state.pressed) return;
    Graphic* hit = Raycast(state.data.position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    state.current = Weak<GameObject>(hitObject);
    Fill(state);
    GameObject* press = state.press.get();
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
    // The release must lead to the same click handler as the press. Going up the hierarchy lets a
    // press on a button's label and a release on its background count as one click.
    if (press && state.data.eligibleForClick && GetEventHandler<IPointerClickHandler>(hitObject) == press) {
        // Told before the handler runs, so listeners see the object as it was clicked.
        _clicked.OnNext(press);
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(state.data); });
    }
    // Looked up only now, after the up and click handlers, which may have changed what exists. The
    // end of the drag is thus told last.
    GameObject* drag = state.drag.get();
    if (drag && state.data.dragging)
        Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(state.data); });
    // Cleared after all handlers, since they read this state. The current object is kept, so
    // IsPointerOverGameObject still answers for the place of release.
    state.pressed = false;
    state.data.dragging = false;
    state.data.eligibleForClick = false;
    state.press.Reset();
    state.drag.Reset();
}

void UiSystem::Register(Canvas& canvas) {
    // Erasing first keeps a canvas from being listed twice. Registering again moves it to the end,
    // in front of others with the same sorting order.
    std::erase(_canvases, &canvas);
    _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void UiSystem::Register(EventSystem& eventSystem) {
    // Registering again sends an event system to the back, so another one, if present, becomes
    // current.
    std::erase(_eventSystems, &eventSystem);
    _eventSystems.push_back(&eventSystem);
}

void UiSystem::Unregister(EventSystem& eventSystem) {
    std::erase(_eventSystems, &eventSystem);
}

}  // namespace engine::ui
