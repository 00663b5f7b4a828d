#pragma once
// Something drawn over the 3D frame (the UI), in the order added to the renderer. It draws into the framebuffer
// bound when it is called, with depth testing off.
#include <glm/vec2.hpp>

namespace engine::render {

class IOverlayDrawer {
public:
    virtual ~IOverlayDrawer() = default;
    // Draws over the finished 3D frame; the viewport covers drawableSize pixels.
    virtual void DrawOverlay(glm::ivec2 drawableSize) = 0;
};

}  // namespace engine::render
