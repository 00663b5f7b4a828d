#pragma once
// A simulated body on a GameObject; its shape is made of the non-trigger colliders on the object and its
// children that have no nearer Rigidbody. Dynamic bodies write their pose back after each fixed step;
// kinematic ones follow their Transform.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

class PhysicsSystem;
class Rigidbody;

// Told when a fixed step has moved a body or changed whether it sleeps (and when the body turns kinematic or
// dynamic), so a component that only follows its body needs no per-frame Update. Listeners remove themselves
// before they die.
class RigidbodyMotionListener {
public:
    virtual void OnRigidbodyMoved(Rigidbody& body) = 0;

protected:
    ~RigidbodyMotionListener() = default;
};

class Rigidbody : public Component {
public:
    enum class Interpolation : std::int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };
    enum class CollisionDetectionMode : std::int32_t { Discrete = 0, Continuous = 1, ContinuousDynamic = 2 };
    // Bit flags; FreezePosition / FreezeRotation / FreezeAll combine them.
    enum Constraints : std::int32_t {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126
    };

    ~Rigidbody() override;

    float mass() const { return _mass; }
    void setMass(float mass);  // > 0, else ArgumentOutOfRangeError("mass")
    bool isKinematic() const { return _isKinematic; }
    void setIsKinematic(bool kinematic);
    Interpolation interpolation() const { return _interpolation; }
    void setInterpolation(Interpolation mode) { _interpolation = mode; }
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetection; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    std::int32_t constraints() const { return _constraints; }
    void setConstraints(std::int32_t constraints);

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);
    glm::vec3 position() const;
    glm::quat rotation() const;

    // Force and Acceleration act over the whole next fixed step.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // Sleeping: a settled body (see setSettleable) reports asleep.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Opt-ins that keep long chains cheap: a settle-able body that has come to rest turns static (waking it or
    // pushing it makes it dynamic again); a standing body ignores other standing bodies until it is touched.
    void setSettleable(bool settleable);
    bool settleable() const { return _settleable; }
    bool isSettled() const;
    void setStanding(bool standing);
    bool isStanding() const;

    void OnEnable() override;
    void OnDisable() override;

    // Listeners are told in the order they were added; adding one twice has no effect.
    void AddMotionListener(RigidbodyMotionListener& listener);
    void RemoveMotionListener(RigidbodyMotionListener& listener);

    // Engine side.
    BodyHandle body() const { return _body; }
    // Tells the motion listeners (the physics system, after writing the body's pose back).
    void NotifyMoved();
    // Re-reads the attached colliders (called when one of them changes).
    void ShapesChanged();

private:
    friend class PhysicsSystem;
    void ApplySettings();

    float _mass = 1.0f;
    bool _isKinematic = false;
    Interpolation _interpolation = Interpolation::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    std::int32_t _constraints = None;
    bool _settleable = false;
    bool _standing = false;
    BodyHandle _body;
    PhysicsSystem* _system = nullptr;
    Pose _lastPose;
    int _lastLayer = 0;
    bool _shapesDirty = true;
    PoseWatchLink _poseLink;  // tells the system of Transform writes
    std::vector<RigidbodyMotionListener*> _motionListeners;
};

}  // namespace engine::physics
