#pragma once
// The view a ribbon's pixel width is measured in: which way the ribbon faces and how many world units one pixel
// spans at a point. Made from a camera, or the default: looking straight down, one world unit per pixel.
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace engine::line {

struct LineView {
    bool orthographic = true;
    // The viewer's position (used in perspective) and view direction.
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, -1.0f, 0.0f};
    // Orthographic: world units per pixel. Perspective: world units per pixel at one unit of depth.
    float worldPerPixel = 1.0f;

    // The camera's view, measured on its pixel height.
    static LineView FromCamera(const Camera& camera);

    // The unit vector from the point toward the viewer.
    glm::vec3 TowardViewer(glm::vec3 point) const;
    // World units one pixel spans at the point (perspective depth is kept above a small minimum).
    float WorldPerPixelAt(glm::vec3 point) const;
};

}  // namespace engine::line
