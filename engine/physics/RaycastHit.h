#pragma once
// The result of a ray or box cast against colliders.
#include <glm/vec3.hpp>

namespace engine::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Rigidbody* rigidbody() const;
};

}  // namespace engine::physics
