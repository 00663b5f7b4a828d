/*
 * Runs a gesture from UI pointer events and per-frame polling. Start hooks the element's down and
 * up events and the pause stream; a down opens the gesture, Update emits moved positions, and
 * three routes meet in EndGesture: the up event, a pause event and a poll that finds the button
 * released. _inGesture keeps these routes from ending one gesture twice.
 */
#include "game/player/ObservableCanvasInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/services/NativeUtils.h"

namespace clackway {

float ObservableCanvasInput::scale() {
    return NativeUtils::GetScale();
}

glm::vec2 ObservableCanvasInput::ToInputUnits(glm::vec2 raw) {
    // At scale 2 the pixel position (300, 600) becomes (150, 300).
    return raw / scale();
}

bool ObservableCanvasInput::IsInsideScreen(glm::vec2 raw) {
    const glm::vec2 screen = engine::ui::Screen::size();
    return raw.x >= 0.0f && raw.x <= screen.x && raw.y >= 0.0f && raw.y <= screen.y;
}

void ObservableCanvasInput::Start() {
    if (engine::Engine* e = engine::Engine::Current()) _ui = &engine::ui::UiSystem::Install(*e);
    auto* trigger = GetComponent<engine::ui::ObservableEventTrigger>();
    if (!trigger) trigger = &gameObject().AddComponent<engine::ui::ObservableEventTrigger>();
    Own(trigger->OnPointerDownAsObservable().Subscribe(
        [this](const engine::ui::PointerEventData& e) { OnPointerDown(e); }));
    Own(trigger->OnPointerUpAsObservable().Subscribe(
        [this](const engine::ui::PointerEventData& e) { OnPointerUp(e); }));
    if (_ui)
        Own(_ui->pointer().ApplicationPauseAsObservable().Subscribe([this](bool) {
            // A pause event carries no position, so the last one recorded stands in.
            if (_inGesture) EndGesture(_lastSeen);
        }));
}

void ObservableCanvasInput::OnPointerDown(const engine::ui::PointerEventData& e) {
    if (!_beginArmed) return;
    _beginArmed = false;
    const glm::vec2 p = ToInputUnits(e.position);
    _inGesture = true;
    _lastUpdate = p;
    _lastSeen = p;
    _begin.OnNext(p);
}

void ObservableCanvasInput::OnPointerUp(const engine::ui::PointerEventData& e) {
    // Set even with no gesture running, since a pause or the poll in Update may have ended it
    // before this event.
    _beginArmed = true;
    if (_inGesture) EndGesture(ToInputUnits(e.position));
}

void ObservableCanvasInput::EndGesture(glm::vec2 position) {
    _inGesture = false;
    _end.OnNext(position);
}

void ObservableCanvasInput::Update() {
    if (!_inGesture || !_ui) return;
    const engine::ui::PointerSource& pointer = _ui->pointer();
    // The fallback for a release the element never heard of (the UI was locked, the up went elsewhere).
    if (!pointer.isPressed()) {
        EndGesture(_lastSeen);
        return;
    }
    const glm::vec2 raw = pointer.position();
    // Outside the screen the gesture goes on without updates, and _lastSeen keeps its earlier
    // value for a later end.
    if (!IsInsideScreen(raw)) return;
    const glm::vec2 p = ToInputUnits(raw);
    if (p == _lastUpdate) return;
    _lastUpdate = p;
    _lastSeen = p;
    _update.OnNext(p);
}

}  // namespace clackway
