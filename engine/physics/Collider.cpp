/*
 * Keeps a collider in one of two arrangements: registered with the physics system under its own
 * body, or contributing its shape to a Rigidbody above it. OnEnable picks the arrangement, and
 * later shape or material edits are sent to whichever side holds the shape. Triggers register
 * themselves even when they have a Rigidbody.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine::physics {

Collider::~Collider() {
    if (_system) _system->Unregister(*this);
}

void Collider::setCenter(glm::vec3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    const bool active = isActiveAndEnabled();
    // Both calls branch on _isTrigger, so the old arrangement must be undone before the flag flips
    // and the new one set up after.
    if (active) OnDisable();
    _isTrigger = trigger;
    if (active) OnEnable();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    _material = material;
    if (_system && !_body.isNull() && _system->world().IsValid(_body))
        _system->world().SetMaterial(_body, material.friction, material.restitution);
    else if (_attached && !_isTrigger)
        _attached->ShapesChanged();
}

ShapeSettings Collider::ShapeRelativeTo(const Transform& frame) const {
    ShapeSettings s = LocalShape();
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    s.halfExtents *= scale;
    const int axis = s.direction;
    const float along = scale[axis];
    // For axis 1 the other two are 2 and 0: scale (2, 3, 1) multiplies the radius by 2 and the
    // height by 3.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.radius *= across;
    s.height *= along;
    // On the frame's own object the shape stays exactly as authored: a round trip through world space would leave
    // a rotation a hair off identity and turn a single box into a compound.
    if (&t == &frame) {
        s.center *= scale;
        return s;
    }
    // Goes through world space using rotation and position only; the frame's own scale is not
    // divided out, so lengths stay in world units.
    const glm::vec3 worldCenter = t.position() + t.rotation() * (s.center * scale);
    const glm::quat frameInverse = glm::inverse(frame.rotation());
    s.center = frameInverse * (worldCenter - frame.position());
    s.rotation = frameInverse * t.rotation() * s.rotation;
    return s;
}

void Collider::ShapeChanged() {
    if (!isActiveAndEnabled()) return;
    if (_system && !_body.isNull()) _system->BuildBody(*this);
    else if (_attached && !_isTrigger) _attached->ShapesChanged();
}

void Collider::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    _attached = GetComponentInParent<Rigidbody>();
    // A solid collider under an inactive Rigidbody registers on its own instead; a trigger keeps
    // the reference.
    if (_attached && !_isTrigger && !_attached->isActiveAndEnabled()) _attached = nullptr;
    if (_attached && !_isTrigger)
        _attached->ShapesChanged();
    else
        system->Register(*this);
}

void Collider::OnDisable() {
    if (_system) _system->Unregister(*this);
    // Must run before _attached is cleared, or the Rigidbody would not hear of the change.
    if (_attached && !_isTrigger) _attached->ShapesChanged();
    _attached = nullptr;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine::physics
