/*
 * Switches an event system off while a handle holds it and on again at release; _held moves with
 * the handle, so a moved-from handle releases nothing.
 */
#include "game/progression/select_skin/InputLock.h"

namespace clackway {

InputLock::InputLock(engine::ui::EventSystem* eventSystem) : _eventSystem(eventSystem), _held(eventSystem != nullptr) {
    if (eventSystem) eventSystem->setEnabled(false);
}

InputLock& InputLock::operator=(InputLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released before its pointer is overwritten.
        Release();
        _eventSystem = std::move(other._eventSystem);
        _held = other._held;
        other._held = false;
    }
    return *this;
}

void InputLock::Release() {
    if (!_held) return;
    _held = false;
    if (engine::ui::EventSystem* live = _eventSystem.get()) live->setEnabled(true);
}

}  // namespace clackway
