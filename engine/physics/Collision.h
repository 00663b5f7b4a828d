#pragma once
// A collision report as a listener sees it: the other side and where the contact began.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};            // pointing towards the receiver
    glm::vec3 relativeVelocity{0.0f};  // the receiver's velocity relative to the other
};

}  // namespace engine::physics
