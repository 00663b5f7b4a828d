/*
 * Moves a capsule by sweeping it through the physics world, stopping short of each hit and sliding
 * the leftover motion along the surface. SimpleMove builds a motion from horizontal velocity and
 * an accumulated fall speed, then hands it to Move. The grounded state found by one Move decides
 * whether the next SimpleMove restarts the fall, so the two share state across frames.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void CharacterController::setRadius(float radius) {
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(radius > 0.0f)) throw ArgumentOutOfRangeError("radius");
    _radius = radius;
    ShapeChanged();
}

void CharacterController::setHeight(float height) {
    if (!(height >= 0.0f)) throw ArgumentOutOfRangeError("height");
    _height = height;
    ShapeChanged();
}

void CharacterController::setSkinWidth(float skin) {
    if (!(skin >= 0.0f)) throw ArgumentOutOfRangeError("skinWidth");
    // No ShapeChanged here: the skin affects only the sweeps in Move, not the shape LocalShape
    // reports.
    _skin = skin;
}

ShapeSettings CharacterController::LocalShape() const {
    ShapeSettings s;
    s.type = ShapeType::Capsule;
    s.radius = _radius;
    s.height = std::max(_height, 2.0f * _radius);
    s.direction = 1;
    s.center = center();
    return s;
}

std::int32_t CharacterController::Move(glm::vec3 motion) {
    PhysicsSystem* system = PhysicsSystem::Current();
    Transform& t = transform();
    const glm::vec3 start = t.position();
    if (!system || !isActiveAndEnabled()) {
        // Without a running system or while disabled the motion is applied in full, with no
        // collision.
        t.setPosition(start + motion);
        return _flags = None;
    }
    PhysicsWorld& world = system->world();
    const int layer = gameObject().layer();
    // A set bit is a layer the sweep can hit; layers ignored by this object's layer stay clear.
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
        if (!world.GetIgnoreLayerCollision(layer, i)) mask |= 1u << i;
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The capsule stands along y, so y scales the height and the larger of x and z the radius,
    // matching ShapeRelativeTo.
    const float radius = _radius * std::max(scale.x, scale.z);
    const float height = std::max(_height * scale.y, 2.0f * radius);
    const glm::vec3 offset = center() * scale;
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    const float cosSlope = std::cos(glm::radians(_slopeLimit));
    const BodyHandle self = body();
    // The swept capsule is the collider shrunk by the skin, so resting contacts do not stop motion.
    const float sweepRadius = std::max(radius - _skin, radius * 0.5f);
    // With radius 0.5, height 2 and skin 0.02 the sweep uses 0.48 and 1.96. The radius never drops
    // below half, however thick the skin.
    const float sweepHeight = std::max(height - 2.0f * _skin, 2.0f * sweepRadius);

    glm::vec3 pos = start;
    glm::vec3 remaining = motion;
    std::int32_t flags = None;
    // Each pass handles one hit; motion left after the fourth is dropped, which bounds the work in
    // tight corners.
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float distance = glm::length(remaining);
        if (distance < 1e-6f) break;
        const glm::vec3 dir = remaining / distance;
        QueryHit hit;
        // The cast reaches one skin further than the motion, so a surface that the move would end
        // too close to is found as well.
        if (!world.CapsuleCast(pos + offset, sweepRadius, sweepHeight, upright, dir, distance + _skin, mask,
                               QueryTriggerInteraction::Ignore, hit, self)) {
            pos += remaining;
            break;
        }
        // For a motion of 1 and a hit at 0.5, the capsule travels 0.48 and 0.52 remains to slide.
        // A hit nearer than the skin gives zero travel, not a step back.
        const float travel = std::max(hit.distance - _skin, 0.0f);
        pos += dir * std::min(travel, distance);
        glm::vec3 n = hit.normal;
        // A zero normal cannot be normalised, so the surface is taken to face straight against the
        // motion.
        if (glm::dot(n, n) < 1e-12f) n = -dir;
        n = glm::normalize(n);
        // At the default 45 degree limit, a normal with y of about 0.707 or more counts as ground.
        if (n.y >= cosSlope) flags |= Below;
        else if (n.y <= -0.7f) flags |= Above;
        else flags |= Sides;
        remaining -= dir * std::min(travel, distance);
        // Slide: keep only the part of the remaining motion along the surface.
        remaining -= n * std::min(glm::dot(remaining, n), 0.0f);
        // Stops sliding from climbing walls and steep slopes: motion (1, 0, 0) against normal
        // (-0.866, 0.5, 0) slides to (0.25, 0.433, 0), and the 0.433 is removed.
        if (n.y < cosSlope && n.y > -0.7f) remaining.y = std::min(remaining.y, 0.0f);
    }
    // Step out of anything the capsule ended inside (bodies that moved into it).
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 push =
            world.ComputeCapsulePenetration(pos + offset, sweepRadius, sweepHeight, upright, mask, self);
        // Also keeps the normalize below from dividing by zero.
        if (glm::dot(push, push) < 1e-10f) break;
        if (glm::normalize(push).y >= cosSlope) flags |= Below;
        pos += push;
    }
    t.setPosition(pos);
    if (world.IsValid(self)) world.SetPose(self, {t.position(), t.rotation()});
    _grounded = (flags & Below) != 0;
    _flags = flags;
    return flags;
}

bool CharacterController::SimpleMove(glm::vec3 velocity) { return SimpleMove(velocity, Time::deltaTime()); }

bool CharacterController::SimpleMove(glm::vec3 velocity, float deltaTime) {
    // The velocity below divides by deltaTime, so zero must leave here.
    if (deltaTime <= 0.0f) return _grounded;
    // Grounded: start falling afresh each frame so the capsule keeps pressing on the floor without piling speed.
    if (_grounded && _fallSpeed < 0.0f) _fallSpeed = 0.0f;
    _fallSpeed += _gravity.y * deltaTime;
    const glm::vec3 horizontal(velocity.x, 0.0f, velocity.z);
    const glm::vec3 before = transform().position();
    Move(horizontal * deltaTime + glm::vec3(0.0f, _fallSpeed * deltaTime, 0.0f));
    // Measured from the distance really covered, so a blocked move reports less than was asked
    // for.
    _velocity = (transform().position() - before) / deltaTime;
    return _grounded;
}

}  // namespace engine::physics
