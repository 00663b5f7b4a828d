#pragma once
// Surface values of a collider. Bullet multiplies the frictions of both sides.
namespace engine::physics {

struct PhysicMaterial {
    float friction = 0.6f;
    float restitution = 0.0f;
};

}  // namespace engine::physics
