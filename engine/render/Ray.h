#pragma once
// A half-line from an origin along a unit direction (what a camera casts through a screen point).
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalized.
    Ray(glm::vec3 origin_, glm::vec3 direction_) : origin(origin_), direction(glm::normalize(direction_)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
