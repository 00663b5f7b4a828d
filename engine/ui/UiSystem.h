#pragma once
// The UI of one Engine: the screen size, the pointer feed, the enabled canvases and event systems. At the input
// stage of each frame it applies the queued pointer events and delivers pointer down/up/click and drag events to
// the topmost raycast target under the pointer (higher canvas sorting order first, then the later enabled canvas,
// then the later element in hierarchy order) while an event system is enabled.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Weak.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class Graphic;

class UiSystem final : public EngineSystem {
public:
    UiSystem();

    // The system of the running Engine (null when none was installed).
    static UiSystem* Current();
    // Adds a system to the engine, or returns the one it already has.
    static UiSystem& Install(Engine& engine);

    PointerSource& pointer() noexcept { return _pointer; }
    const PointerSource& pointer() const noexcept { return _pointer; }

    glm::vec2 screenSize() const noexcept { return _screenSize; }
    // Refits every enabled canvas.
    void SetScreenSize(glm::vec2 size);
    float displayScale() const noexcept { return _displayScale; }
    void setDisplayScale(float scale) noexcept { _displayScale = scale; }

    // The pictures made in code that images can name as their sprite (the UI drawer uploads them).
    SpriteLibrary& sprites() noexcept { return _sprites; }
    const SpriteLibrary& sprites() const noexcept { return _sprites; }
    // While held, UI drawers draw nothing (frames taken for pictures of the 3D world alone).
    bool drawingHeld() const noexcept { return _drawingHeld; }
    void setDrawingHeld(bool held) noexcept { _drawingHeld = held; }

    // The enabled canvases, in the order they were enabled (the renderer draws from this).
    const std::vector<Canvas*>& canvases() const noexcept { return _canvases; }
    // The first enabled event system, or null (then no events are delivered).
    EventSystem* currentEventSystem() const;
    // The topmost raycast target under the screen point, or null.
    Graphic* Raycast(glm::vec2 screenPoint);
    // Every raycast target under the point, topmost first (`out` is cleared first, its capacity kept).
    void RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out);
    // Whether the pointer was over a raycast target at its last press or release.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    void OnInput() override;
    // Every click about to be delivered to a click handler: the object that handles it (for sounds, analytics).
    rx::Observable<GameObject*> ClickedAsObservable() const { return _clicked.AsObservable(); }

    // Engine side: registration by the components.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(EventSystem& eventSystem);
    void Unregister(EventSystem& eventSystem);

private:
    struct Candidate {
        Graphic* graphic;
        int sortingOrder;
        int canvasIndex;
        int depth;
    };
    struct PointerState {
        PointerEventData data;
        Weak<GameObject> press, drag, current;
        bool pressed = false;
    };

    void Dispatch(const PointerSource::Event& event);
    void OnDown(PointerState& state);
    void OnMove(PointerState& state, int threshold);
    void OnUp(PointerState& state);
    void Fill(PointerState& state);
    void CollectCandidates(GameObject& object, glm::vec2 point, int sortingOrder, int canvasIndex, int& depth);

    PointerSource _pointer;
    SpriteLibrary _sprites;
    bool _drawingHeld = false;
    glm::vec2 _screenSize;
    float _displayScale = 1.0f;
    std::vector<Canvas*> _canvases;
    std::vector<EventSystem*> _eventSystems;
    std::vector<Candidate> _candidates;
    std::vector<Graphic*> _hits;
    PointerState _states[PointerSource::MAX_POINTERS];
    rx::Subject<GameObject*> _clicked;
};

}  // namespace engine::ui
