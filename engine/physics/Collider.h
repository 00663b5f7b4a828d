#pragma once
// Base of the collider components: a shape on a GameObject, attached to the nearest Rigidbody above it or,
// without one, a static collider (a trigger without a body follows its Transform like a kinematic one).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    glm::vec3 center() const { return _center; }
    void setCenter(glm::vec3 center);
    bool isTrigger() const { return _isTrigger; }
    void setIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return _material; }
    void setMaterial(const PhysicMaterial& material);
    // The Rigidbody this collider is part of (triggers keep their own body but still name it).
    Rigidbody* attachedRigidbody() const { return _attached; }

    // The shape in this collider's local space (scale not applied).
    virtual ShapeSettings LocalShape() const = 0;
    // The shape scaled by the Transform's world scale, posed relative to `frame`.
    ShapeSettings ShapeRelativeTo(const Transform& frame) const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine side: the body standing for this collider, if it has one of its own.
    BodyHandle body() const { return _body; }

protected:
    // Called by derived setters when the shape changed.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    PhysicMaterial _material;
    Rigidbody* _attached = nullptr;
    BodyHandle _body;
    PhysicsSystem* _system = nullptr;
    Pose _lastPose;
    glm::vec3 _lastScale{1.0f};
    int _lastLayer = 0;
    bool _moving = false;     // its own body is kinematic (a trigger or a controller)
    PoseWatchLink _poseLink;  // tells the system of Transform writes
};

}  // namespace engine::physics
