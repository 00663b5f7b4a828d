/*
 * Reduces a camera to what a line needs to face the viewer and keep its width in pixels.
 * WorldPerPixelAt uses the stored scale as it is in orthographic views and multiplies it by depth
 * in perspective.
 */
#include "engine/line/LineView.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine::line {

namespace {
// Points at or behind the viewer would make a zero or negative width.
constexpr float MIN_DEPTH = 1e-3f;
}  // namespace

LineView LineView::FromCamera(const Camera& camera) {
    LineView view;
    view.orthographic = camera.orthographic();
    view.position = camera.transform().position();
    view.forward = camera.transform().forward();
    const auto pixelHeight = static_cast<float>(camera.pixelHeight());
    // For 1000 pixels, orthographic size 5 gives 2 * 5 / 1000 = 0.01.
    view.worldPerPixel = view.orthographic ? 2.0f * camera.orthographicSize() / pixelHeight
                                           : 2.0f * std::tan(glm::radians(camera.fieldOfView()) * 0.5f) / pixelHeight;
    return view;
}

glm::vec3 LineView::TowardViewer(glm::vec3 point) const {
    if (!orthographic) {
        const glm::vec3 toViewer = position - point;
        const float length = glm::length(toViewer);
        // A point at the viewer's own position has no direction and takes the orthographic answer.
        if (length > 0.0f) return toViewer / length;
    }
    return -forward;
}

float LineView::WorldPerPixelAt(glm::vec3 point) const {
    if (orthographic) return worldPerPixel;
    // Depth is measured along forward, not as straight-line distance.
    return worldPerPixel * std::max(glm::dot(point - position, forward), MIN_DEPTH);
}

}  // namespace engine::line
