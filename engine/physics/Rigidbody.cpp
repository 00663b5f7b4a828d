/*
 * Connects a game object's rigid body settings to its body in the physics world. Setters that
 * configure the body store the value first and forward it only while a live body exists, so
 * ApplySettings can send most of them later. Motion calls such as forces and velocities are not
 * stored: without a live body they do nothing. Registration with the physics system follows
 * enabling and disabling, and listeners are told when the body is woken, put to sleep or switched
 * between kinematic and dynamic.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine::physics {

Rigidbody::~Rigidbody() {
    if (_system) _system->Unregister(*this);
}

namespace {
// Both checks are needed: a component can have a system while its handle names no valid body.
bool Live(PhysicsSystem* system, BodyHandle body) {
    return system && system->world().IsValid(body);
}
}  // namespace

void Rigidbody::setMass(float mass) {
    // The negated test rejects NaN as well as zero and negatives, and throws before the stored
    // mass changes.
    if (!(mass > 0.0f)) throw ArgumentOutOfRangeError("mass");
    _mass = mass;
    if (Live(_system, _body)) _system->world().SetMass(_body, mass);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    // The system is told even when there is no live body yet, and before the body itself is
    // switched.
    if (_system) _system->KinematicChanged(*this);
    if (!Live(_system, _body)) return;
    // Going kinematic starts from where the Transform is; going dynamic starts from the body's pose.
    if (kinematic) _system->world().SetPose(_body, {transform().position(), transform().rotation()});
    _system->world().SetType(_body, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    // A kinematic body never sleeps; steps that follow only report what they move.
    NotifyMoved();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    // The world knows only on or off here: every mode except Discrete turns continuous detection
    // on.
    if (Live(_system, _body)) _system->world().SetContinuous(_body, mode != CollisionDetectionMode::Discrete);
}

void Rigidbody::setConstraints(std::int32_t constraints) {
    _constraints = constraints;
    // This resends all the settings, not just the axes. SetSettleable is among them, so the body's
    // rest timer starts again from zero.
    if (Live(_system, _body)) ApplySettings();
}

glm::vec3 Rigidbody::velocity() const {
    return Live(_system, _body) ? _system->world().GetLinearVelocity(_body) : glm::vec3(0.0f);
}
void Rigidbody::setVelocity(glm::vec3 v) {
    if (Live(_system, _body)) _system->world().SetLinearVelocity(_body, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
    return Live(_system, _body) ? _system->world().GetAngularVelocity(_body) : glm::vec3(0.0f);
}
void Rigidbody::setAngularVelocity(glm::vec3 v) {
    if (Live(_system, _body)) _system->world().SetAngularVelocity(_body, v);
}
glm::vec3 Rigidbody::position() const {
    // A live body's pose wins over the Transform, and the two may differ.
    return Live(_system, _body) ? _system->world().GetPose(_body).position : transform().position();
}
glm::quat Rigidbody::rotation() const {
    return Live(_system, _body) ? _system->world().GetPose(_body).rotation : transform().rotation();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (Live(_system, _body)) _system->world().AddForce(_body, force, mode);
}
void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    if (Live(_system, _body)) _system->world().AddForceAtPosition(_body, force, worldPosition, mode);
}
void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (Live(_system, _body)) _system->world().AddTorque(_body, torque, mode);
}

bool Rigidbody::IsSleeping() const {
    return Live(_system, _body) && _system->world().IsSleeping(_body);
}
void Rigidbody::WakeUp() {
    if (!Live(_system, _body)) return;
    _system->world().WakeUp(_body);
    NotifyMoved();
}
void Rigidbody::Sleep() {
    if (!Live(_system, _body)) return;
    _system->world().Sleep(_body);
    NotifyMoved();
}

// Adding the same listener twice has no effect. Only its address is kept, so it must be removed
// before it is destroyed.
void Rigidbody::AddMotionListener(RigidbodyMotionListener& listener) {
    if (std::find(_motionListeners.begin(), _motionListeners.end(), &listener) == _motionListeners.end())
        _motionListeners.push_back(&listener);
}

void Rigidbody::RemoveMotionListener(RigidbodyMotionListener& listener) {
    std::erase(_motionListeners, &listener);
}

void Rigidbody::NotifyMoved() {
    // By index: a listener may add or remove listeners while it is told.
    for (std::size_t i = 0; i < _motionListeners.size(); ++i) _motionListeners[i]->OnRigidbodyMoved(*this);
}

// Turning this off for a settled body gives it back its mass and wakes it.
void Rigidbody::setSettleable(bool settleable) {
    _settleable = settleable;
    if (Live(_system, _body)) _system->world().SetSettleable(_body, settleable);
}
bool Rigidbody::isSettled() const {
    return Live(_system, _body) && _system->world().IsSettled(_body);
}
void Rigidbody::setStanding(bool standing) {
    _standing = standing;
    if (Live(_system, _body)) _system->world().SetStanding(_body, standing);
}
bool Rigidbody::isStanding() const {
    // The world can end standing by itself when the body is disturbed, so a live body is asked
    // directly; _standing holds only the last request.
    return Live(_system, _body) ? _system->world().IsStanding(_body) : _standing;
}

void Rigidbody::OnEnable() {
    // With no current system the component simply stays unregistered.
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void Rigidbody::OnDisable() {
    if (_system) _system->Unregister(*this);
}

void Rigidbody::ShapesChanged() {
    // Marked before the rebuild, and even without a system, so the change is not lost.
    _shapesDirty = true;
    if (_system) _system->BuildBody(*this);
}

// Needs a system and a live body; callers check this first.
void Rigidbody::ApplySettings() {
    PhysicsWorld& w = _system->world();
    // A frozen axis gets factor 0 and a free one 1: with only FreezePositionY set, the position
    // factors are 1, 0, 1 and the rotation factors are all 1.
    const auto freeOf = [&](std::int32_t bit) { return (_constraints & bit) ? 0.0f : 1.0f; };
    w.SetAxisFactors(_body, {freeOf(FreezePositionX), freeOf(FreezePositionY), freeOf(FreezePositionZ)},
                     {freeOf(FreezeRotationX), freeOf(FreezeRotationY), freeOf(FreezeRotationZ)});
    w.SetContinuous(_body, _collisionDetection != CollisionDetectionMode::Discrete);
    w.SetSettleable(_body, _settleable);
    w.SetStanding(_body, _standing);
}

}  // namespace engine::physics
