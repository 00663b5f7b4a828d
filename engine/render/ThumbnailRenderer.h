#pragma once
// Pictures of single models drawn by the 3D renderer, for the UI (shop cells, prize icons): the model is placed far
// from everything on a layer of its own, seen by a camera that clears to the shot's background and is drawn over
// every other camera, and the frame is read back, cropped to its middle square and scaled down. Drawing the UI is
// held off while a shot is taken. Each shot costs one whole frame of the renderer, so take them once (at start-up).
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {
struct Prefab;
}
namespace engine::ui {
class UiSystem;
}

namespace engine::render {

class RenderSystem;

class ThumbnailRenderer {
public:
    // How a model is framed.
    struct Shot {
        Color background = Color::Black();
        // Turn about the vertical axis and tilt down, in degrees, of the camera around the model.
        float yaw = 0.0f;
        float pitch = 0.0f;
        // The point of the model the camera looks at (model space) and its distance from it, in metres.
        glm::vec3 target{0.0f};
        float distance = 3.0f;
        float fieldOfView = 30.0f;
        // Side of the square picture, in pixels.
        int size = 128;
    };

    // The UI system may be null (nothing to hold off). `layer` is one no other object uses.
    ThumbnailRenderer(RenderSystem& renderer, ui::UiSystem* ui, std::int32_t layer);

    // The model drawn as the shot says; an empty picture when the renderer has no frame (no drawable).
    ui::SpriteImage Render(const Prefab& model, const Shot& shot);

private:
    RenderSystem& _renderer;
    ui::UiSystem* _ui;
    std::int32_t _layer;
};

}  // namespace engine::render
