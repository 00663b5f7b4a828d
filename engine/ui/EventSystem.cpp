/*
 * Enabling this component registers it with the UiSystem and disabling removes it; the UiSystem
 * chooses the current one, so without a UiSystem there is none.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

EventSystem* EventSystem::current() {
    UiSystem* system = UiSystem::Current();
    return system ? system->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    if (Engine* engine = Engine::Current()) UiSystem::Install(*engine).Register(*this);
}

void EventSystem::OnDisable() {
    if (UiSystem* system = UiSystem::Current()) system->Unregister(*this);
}

}  // namespace engine::ui
