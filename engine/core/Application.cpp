/*
 * Holds the application switches in a single function-local State, which the getters and setters
 * reach through Current(). Setters store a value and do nothing else, so a change has an effect
 * only once a caller reads it.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {

struct State {
    std::int32_t targetFrameRate = -1;
    std::int32_t vSyncCount = 1;
    bool multiTouch = true;
    bool quit = false;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

std::int32_t Application::targetFrameRate() noexcept {
    return Current().targetFrameRate;
}
void Application::setTargetFrameRate(std::int32_t fps) noexcept {
    Current().targetFrameRate = fps;
}
std::int32_t Application::vSyncCount() noexcept {
    return Current().vSyncCount;
}
void Application::setVSyncCount(std::int32_t count) noexcept {
    // Negative counts are stored as 0, so setting -1 reads back as vertical sync off.
    Current().vSyncCount = count < 0 ? 0 : count;
}
bool Application::multiTouchEnabled() noexcept {
    return Current().multiTouch;
}
void Application::setMultiTouchEnabled(bool enabled) noexcept {
    Current().multiTouch = enabled;
}
void Application::Quit() noexcept {
    Current().quit = true;
}
bool Application::quitRequested() noexcept {
    return Current().quit;
}
void Application::Reset() noexcept {
    // This also clears a pending quit request.
    Current() = State{};
}

}  // namespace engine
