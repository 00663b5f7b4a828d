#pragma once
// A plane as a unit normal and a distance: the points p with dot(normal, p) + distance = 0. The normal side is the
// plane's positive (inner, for frustum planes) side.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(glm::vec3 normal_, float distance_) : normal(normal_), distance(distance_) {}
    // The plane through the point with the (not necessarily unit) normal.
    static Plane FromNormalAndPoint(glm::vec3 normal, glm::vec3 point) {
        const glm::vec3 n = glm::normalize(normal);
        return {n, -glm::dot(n, point)};
    }

    // Signed distance: positive on the normal side.
    float GetDistanceToPoint(glm::vec3 point) const { return glm::dot(normal, point) + distance; }
    // True on the normal side (not on the plane itself).
    bool GetSide(glm::vec3 point) const { return GetDistanceToPoint(point) > 0.0f; }
};

}  // namespace engine
