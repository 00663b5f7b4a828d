/*
 * Turns the polled pointer into begin, update and end events. Tick runs each frame and uses
 * _inGesture to choose between waiting for a press and tracking one; a pause event shares End with
 * it, so either can close a gesture, but only once. Positions are tested against the screen raw
 * and emitted in input units.
 */
#include "game/player/ObservableAxisInput.h"

#include "engine/core/Engine.h"
#include "engine/routine/RxTime.h"
#include "engine/ui/UiSystem.h"
#include "game/player/ObservableCanvasInput.h"

namespace clackway {

namespace {
const engine::ui::PointerSource* Pointer() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    return ui ? &ui->pointer() : nullptr;
}
}  // namespace

ObservableAxisInput::ObservableAxisInput() {
    _disposables.Add(engine::rx::EveryUpdate().Subscribe([this](const std::int64_t&) { Tick(); }));
    // Installed here so that the pause stream is heard even when this input comes before any UI.
    if (engine::Engine* e = engine::Engine::Current())
        _disposables.Add(
            engine::ui::UiSystem::Install(*e).pointer().ApplicationPauseAsObservable().Subscribe([this](bool) {
                if (_inGesture) End();
            }));
}

glm::vec2 ObservableAxisInput::mousePosition() {
    const auto* pointer = Pointer();
    return ObservableCanvasInput::ToInputUnits(pointer ? pointer->position() : glm::vec2(0.0f));
}

void ObservableAxisInput::Dispose() {
    // Ended first, so that no tick or pause event reaches the subjects once they are replaced.
    _disposables.Dispose();
    _inGesture = false;
    // A fresh subject in place drops the old one's subscribers without notifying them.
    _begin = engine::rx::Subject<glm::vec2>();
    _end = engine::rx::Subject<glm::vec2>();
    _update = engine::rx::Subject<glm::vec2>();
}

void ObservableAxisInput::End() {
    _inGesture = false;
    _end.OnNext(mousePosition());
}

void ObservableAxisInput::Tick() {
    const auto* pointer = Pointer();
    if (!pointer) return;
    if (!_inGesture) {
        // A press that starts outside and slides in while held begins its gesture on the first
        // inside frame.
        if (!pointer->isPressed() || !ObservableCanvasInput::IsInsideScreen(pointer->position())) return;
        _inGesture = true;
        _lastUpdate = mousePosition();
        _begin.OnNext(_lastUpdate);
        return;
    }
    if (!pointer->isPressed()) {
        End();
        return;
    }
    const glm::vec2 p = mousePosition();
    // _lastUpdate starts as the begin position, so a finger that has not moved emits nothing.
    if (p == _lastUpdate) return;
    _lastUpdate = p;
    _update.OnNext(p);
}

}  // namespace clackway
