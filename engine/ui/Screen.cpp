/*
 * Forwards the static screen calls to the current UiSystem. Reads fall back to defaults when there
 * is none, while writes install the system on demand and throw InvalidOperationError without an
 * engine.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Screen::width() {
    return size().x;
}

float Screen::height() {
    return size().y;
}

glm::vec2 Screen::size() {
    if (const UiSystem* system = UiSystem::Current()) return system->screenSize();
    return {DEFAULT_WIDTH, DEFAULT_HEIGHT};
}

void Screen::SetResolution(float width, float height) {
    // The negated comparison also rejects NaN. Both arguments are checked before the system is
    // installed, so a bad call changes nothing.
    if (!(width > 0.0f)) throw ArgumentOutOfRangeError("width");
    if (!(height > 0.0f)) throw ArgumentOutOfRangeError("height");
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("Screen::SetResolution needs a running engine");
    UiSystem::Install(*engine).SetScreenSize({width, height});
}

float Screen::scale() {
    if (const UiSystem* system = UiSystem::Current()) return system->displayScale();
    return 1.0f;
}

void Screen::SetScale(float scale) {
    if (!(scale > 0.0f)) throw ArgumentOutOfRangeError("scale");
    Engine* engine = Engine::Current();
    // The scale is validated first, so a bad value is reported even without an engine.
    if (!engine) throw InvalidOperationError("Screen::SetScale needs a running engine");
    UiSystem::Install(*engine).setDisplayScale(scale);
}

}  // namespace engine::ui
