#include "engine/render/GeometryUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Camera.h"

namespace engine {
namespace {

glm::vec4 Row(const glm::mat4& m, int i) {
    return {m[0][i], m[1][i], m[2][i], m[3][i]};
}

Plane Normalized(const glm::vec4& p) {
    const glm::vec3 n(p);
    const float length = glm::length(n);
    if (length <= 0.0f) return {n, p.w};
    return {n / length, p.w / length};
}

}  // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.worldToProjectionMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const glm::mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane in world space.
    const glm::vec4 x = Row(m, 0), y = Row(m, 1), z = Row(m, 2), w = Row(m, 3);
    return {Normalized(w + x), Normalized(w - x), Normalized(w + y),
            Normalized(w - y), Normalized(w + z), Normalized(w - z)};
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The corner furthest along the normal decides: if even it is behind the plane, the whole box is.
        const glm::vec3 corner = bounds.center + bounds.extents * glm::sign(plane.normal);
        if (plane.GetDistanceToPoint(corner) < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
