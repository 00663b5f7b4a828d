#pragma once
// Keeps an engine's screen at the window's drawable size: the UI screen's resolution and display scale, and the
// pixel size of every camera in the loaded scenes (also of cameras that come with a scene loaded later). It does
// its walk only when the size changed or a scene was loaded, at the input stage of the frame.
#include <glm/vec2.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/rx/Subscription.h"

namespace engine {
class Engine;
}

namespace engine::window {

class ScreenSync final : public EngineSystem {
public:
    explicit ScreenSync(Engine& engine);

    // Adds the system to the engine, or returns the one it already has.
    static ScreenSync& Install(Engine& engine);

    // The drawable size in pixels and the pixels per screen unit; both positive, else ArgumentOutOfRangeError.
    // Applied at once to the UI screen, to the cameras at the next input stage.
    void SetSize(glm::ivec2 pixels, float displayScale);
    glm::ivec2 size() const noexcept { return _size; }

    void OnInput() override;
    // The walk over the cameras, done now.
    void ApplyToCameras();

private:
    Engine& _engine;
    glm::ivec2 _size{0};
    float _displayScale = 0.0f;
    bool _dirty = false;
    rx::Subscription _sceneLoaded;
};

}  // namespace engine::window
