#pragma once
// A capsule moved by the game rather than by forces: Move collides and slides along what it meets (static and
// dynamic colliders), SimpleMove adds the controller's own gravity and ignores the vertical part of the velocity.
// Other bodies see it as a kinematic capsule.
#include "engine/physics/Collider.h"

namespace engine::physics {

class CharacterController : public Collider {
public:
    // How Move ended, as bit flags.
    enum CollisionFlags : std::int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius() const { return _radius; }
    void setRadius(float radius);
    float height() const { return _height; }
    void setHeight(float height);
    float skinWidth() const { return _skin; }
    void setSkinWidth(float skin);
    float slopeLimit() const { return _slopeLimit; }  // degrees
    void setSlopeLimit(float degrees) { _slopeLimit = degrees; }
    // The controller's gravity (world units per second squared, a vector).
    glm::vec3 gravity() const { return _gravity; }
    void setGravity(glm::vec3 gravity) { _gravity = gravity; }

    bool isGrounded() const { return _grounded; }
    glm::vec3 velocity() const { return _velocity; }
    std::int32_t collisionFlags() const { return _flags; }

    // Moves by `motion` now, sliding along obstacles; returns the collision flags.
    std::int32_t Move(glm::vec3 motion);
    // Moves horizontally at `velocity` for this frame's delta time while falling under the controller's gravity.
    bool SimpleMove(glm::vec3 velocity);
    bool SimpleMove(glm::vec3 velocity, float deltaTime);

    ShapeSettings LocalShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    float _skin = 0.02f;
    float _slopeLimit = 45.0f;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _grounded = false;
    float _fallSpeed = 0.0f;
    glm::vec3 _velocity{0.0f};
    std::int32_t _flags = None;
};

}  // namespace engine::physics
