#include "engine/ui/InputLock.h"

#include <utility>

namespace engine::ui {

InputLock::InputLock(InputLock&& other) noexcept
    : _disabled(std::move(other._disabled)), _held(std::exchange(other._held, false)) {}

InputLock& InputLock::operator=(InputLock&& other) noexcept {
    if (this != &other) {
        Release();
        _disabled = std::move(other._disabled);
        _held = std::exchange(other._held, false);
    }
    return *this;
}

InputLock InputLock::Acquire() {
    InputLock lock;
    lock._held = true;
    // A lock taken while another holds the input finds nothing enabled and so gives nothing back early.
    while (EventSystem* current = EventSystem::current()) {
        current->setEnabled(false);
        lock._disabled.emplace_back(current);
    }
    return lock;
}

void InputLock::Release() {
    if (!_held) return;
    _held = false;
    for (Weak<EventSystem>& eventSystem : _disabled)
        if (EventSystem* live = eventSystem.get()) live->setEnabled(true);
    _disabled.clear();
}

}  // namespace engine::ui
