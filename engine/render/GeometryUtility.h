#pragma once
// Frustum planes of a camera or a world-to-clip matrix, and the test of a box against a set of planes.
#include <array>
#include <glm/mat4x4.hpp>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/render/Plane.h"

namespace engine {

class Camera;

class GeometryUtility {
public:
    // The six planes of the camera's view volume, normals pointing inwards, in the order left, right, bottom, top,
    // near, far.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // The same for a world-to-clip matrix (projection × view, clip depth −w..w).
    static std::array<Plane, 6> CalculateFrustumPlanes(const glm::mat4& worldToProjection);
    // True when the box lies on the inner side of, on, or across every plane (it is not wholly outside any one).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

}  // namespace engine
