#pragma once
// The gesture source the game steers with: a full-screen UI element (its object needs a raycast-target Graphic)
// that starts a gesture on a pointer-down on itself, polls the primary pointer every frame while it lasts, and
// ends it on the pointer-up, or when the button is seen released or the application pauses or resumes.
// A touch that a control above the element takes starts no gesture; a second finger never starts a second one.
#include <glm/vec2.hpp>

#include "engine/rx/Subject.h"
#include "game/flow/CanvasElement.h"
#include "game/player/IObservableInput.h"

namespace engine::ui {
class UiSystem;
struct PointerEventData;
}  // namespace engine::ui

namespace clackway {

class ObservableCanvasInput : public CanvasElement, public IObservableInput {
public:
    ObservableCanvasInput() = default;

    // The display scale that turns pixels into input units.
    static float scale();
    // A raw pointer position (pixels) in input units, dividing by the scale read now.
    static glm::vec2 ToInputUnits(glm::vec2 raw);
    // 0 <= x <= screen width and 0 <= y <= screen height, on the raw position.
    static bool IsInsideScreen(glm::vec2 raw);

    engine::rx::Observable<glm::vec2> BeginAsObservable() const override { return _begin.AsObservable(); }
    engine::rx::Observable<glm::vec2> EndAsObservable() const override { return _end.AsObservable(); }
    engine::rx::Observable<glm::vec2> UpdateAsObservable() const override { return _update.AsObservable(); }

    void Start() override;
    void Update() override;

private:
    void OnPointerDown(const engine::ui::PointerEventData& e);
    void OnPointerUp(const engine::ui::PointerEventData& e);
    void EndGesture(glm::vec2 position);

    engine::rx::Subject<glm::vec2> _begin;
    engine::rx::Subject<glm::vec2> _end;
    engine::rx::Subject<glm::vec2> _update;
    engine::ui::UiSystem* _ui = nullptr;
    // Begin waits for a pointer-up after each begin, whatever ended the gesture.
    bool _beginArmed = true;
    bool _inGesture = false;
    glm::vec2 _lastUpdate{0.0f};
    glm::vec2 _lastSeen{0.0f};
};

}  // namespace clackway
