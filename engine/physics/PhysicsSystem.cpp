/*
 * Keeps the simulated bodies and the game's Transforms in agreement and turns the world's contact
 * events into listener calls. Solid colliders under a Rigidbody are merged into that body's shape
 * list, while lone colliders, triggers and character controllers get a body of their own. Each
 * fixed step pushes Transforms written by the game into the world, steps it, writes the results
 * back and then delivers the events, in that order. The user data of a body is a pointer to a
 * Collider, which is how events and query hits find their way back to components.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

// The pointer travels through the world as a plain number and ColliderOf turns it back, so the
// collider must outlive each use of that number.
std::uint64_t ToUserData(Collider* c) {
    return reinterpret_cast<std::uintptr_t>(c);
}

// The comparison is exact and in local space: the smallest write counts as a move, but a parent
// that moves while the local pose stays the same goes unnoticed.
bool SameLocal(const Transform& t, const Pose& last) {
    return t.localPosition() == last.position && t.localRotation() == last.rotation;
}

// Gives the body its Transform's world pose and keeps the local pose pushed, which SameLocal compares next time.
void PushPose(PhysicsWorld& world, BodyHandle body, const Transform& t, Pose& last) {
    world.SetPose(body, {t.position(), t.rotation()});
    last = {t.localPosition(), t.localRotation()};
}

// Delivers to the PhysicsListener components of one object; re-reads the count as listeners may add components.
template <typename Fn>
void ForListeners(GameObject& object, Fn&& fn) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (!c.isActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<PhysicsListener*>(&c)) fn(*l);
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsWorld::Settings& settings) : _world(settings) {
    _colliders.reserve(256);
    _rigidbodies.reserve(256);
}

// A component may outlive the system; clearing its back pointer, handle and pose link leaves it
// nothing that leads into the destroyed world.
PhysicsSystem::~PhysicsSystem() {
    for (Collider* c : _colliders) {
        c->_system = nullptr;
        c->_body = {};
        c->_poseLink.Detach();
    }
    for (Rigidbody* r : _rigidbodies) {
        r->_system = nullptr;
        r->_body = {};
        r->_poseLink.Detach();
    }
}

PhysicsSystem* PhysicsSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem& PhysicsSystem::Install(Engine& engine, const PhysicsWorld::Settings& settings) {
    if (auto* existing = engine.GetSystem<PhysicsSystem>()) return *existing;
    return engine.AddSystem<PhysicsSystem>(settings);
}

// Registering twice does nothing, since the back pointer doubles as the registered flag. It has to
// be set before BuildBody, which returns at once for a collider that is not this system's.
void PhysicsSystem::Register(Collider& collider) {
    if (collider._system == this) return;
    collider._system = this;
    _colliders.push_back(&collider);
    BuildBody(collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (collider._system != this) return;
    _world.DestroyBody(collider._body);
    collider._body = {};
    collider._system = nullptr;
    collider._poseLink.Detach();
    std::erase(_colliders, &collider);
    if (collider._moving) std::erase(_movingColliders, &collider);
}

void PhysicsSystem::Register(Rigidbody& body) {
    if (body._system == this) return;
    body._system = this;
    _rigidbodies.push_back(&body);
    body._poseLink.Attach(_bodyPoses, body.transform(), &body);
    if (body._isKinematic) _kinematicBodies.push_back(&body);
    // Colliders enabled before the body became their own static bodies; they join it now.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        // Triggers and character controllers keep their own kinematic body and are only told which
        // Rigidbody they belong to. GetComponentInParent finds the nearest one, so a collider
        // below a nested Rigidbody is left to that one.
        if (c->isTrigger() || dynamic_cast<CharacterController*>(c)) {
            if (c->GetComponentInParent<Rigidbody>() == &body) c->_attached = &body;
            continue;
        }
        if (c->GetComponentInParent<Rigidbody>() != &body) continue;
        // Its own static body has to go, or the merged shape would sit inside a second copy of
        // itself.
        if (c->_system) Unregister(*c);
        c->_attached = &body;
    }
    BuildBody(body);
}

// The owner entry is cleared before the handle is reset, because the handle's index is what finds
// it.
void PhysicsSystem::Unregister(Rigidbody& body) {
    if (body._system != this) return;
    SetOwner(body._body, nullptr);
    _world.DestroyBody(body._body);
    body._body = {};
    body._system = nullptr;
    body._poseLink.Detach();
    std::erase(_rigidbodies, &body);
    std::erase(_kinematicBodies, &body);
    // Its colliders stay behind as static colliders, as if the body had never been there.
    if (body.gameObject().isDestroyed()) return;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (c->_attached != &body) continue;
        c->_attached = nullptr;
        // Triggers and character controllers kept their own body, so their system is still set and
        // only the link is cleared. Merged colliders had none and get a static body again if they
        // are enabled.
        if (!c->_system && c->isActiveAndEnabled()) Register(*c);
    }
}

// Collects the shapes of the enabled solid colliders that answer to this body, then creates the
// world body or swaps the shapes of the existing one, which keeps its handle.
void PhysicsSystem::BuildBody(Rigidbody& body) {
    if (body._system != this) return;
    body._shapesDirty = false;
    _shapeScratch.clear();
    Collider* primary = nullptr;
    float friction = 0.6f;
    float restitution = 0.0f;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
        if (c->GetComponentInParent<Rigidbody>() != &body) continue;
        c->_attached = &body;
        _shapeScratch.push_back(c->ShapeRelativeTo(body.transform()));
        // A body has one surface and one user data value, so the first collider found supplies
        // both; with three colliders, contacts and hits on the second or third are reported as the
        // first's.
        if (!primary) {
            primary = c;
            friction = c->material().friction;
            restitution = c->material().restitution;
        }
    }
    // The world throws on an empty shape list, so a Rigidbody without usable colliders has no
    // world body until a later build finds one.
    if (_shapeScratch.empty()) {
        SetOwner(body._body, nullptr);
        _world.DestroyBody(body._body);
        body._body = {};
        return;
    }
    const Transform& t = body.transform();
    if (!_world.IsValid(body._body)) {
        BodySettings s;
        s.type = body._isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        s.position = t.position();
        s.rotation = t.rotation();
        s.shapes = _shapeScratch;
        s.mass = body._mass;
        s.friction = friction;
        s.restitution = restitution;
        s.layer = body.gameObject().layer();
        s.standing = body._standing;
        s.settleable = body._settleable;
        s.userData = ToUserData(primary);
        body._body = _world.CreateBody(s);
        SetOwner(body._body, &body);
    } else {
        _world.SetShapes(body._body, _shapeScratch);
        _world.SetMaterial(body._body, friction, restitution);
        _world.SetUserData(body._body, ToUserData(primary));
    }
    body._lastPose = {t.localPosition(), t.localRotation()};
    body._lastLayer = body.gameObject().layer();
    body.ApplySettings();
}

void PhysicsSystem::BuildBody(Collider& collider) {
    if (collider._system != this) return;
    const Transform& t = collider.transform();
    ShapeSettings shape = collider.ShapeRelativeTo(t);
    const bool moving = collider.isTrigger() || dynamic_cast<CharacterController*>(&collider) != nullptr;
    if (!_world.IsValid(collider._body)) {
        BodySettings s;
        s.type = moving ? BodyType::Kinematic : BodyType::Static;
        s.position = t.position();
        s.rotation = t.rotation();
        s.shapes = std::span<const ShapeSettings>(&shape, 1);
        s.friction = collider.material().friction;
        s.restitution = collider.material().restitution;
        s.layer = collider.gameObject().layer();
        s.isTrigger = collider.isTrigger();
        s.userData = ToUserData(&collider);
        collider._body = _world.CreateBody(s);
    } else {
        _world.SetShapes(collider._body, std::span<const ShapeSettings>(&shape, 1));
    }
    // The two kinds store different spaces: a moving collider keeps its world pose, so it also
    // notices a moving parent, while a static one keeps the local pose that SameLocal compares.
    // PushPoses relies on this split.
    collider._lastPose = moving ? Pose{t.position(), t.rotation()} : Pose{t.localPosition(), t.localRotation()};
    collider._lastLayer = collider.gameObject().layer();
    // A moving collider is looked at every step; a static one when its Transform is written.
    if (moving) {
        collider._poseLink.Detach();
        if (std::find(_movingColliders.begin(), _movingColliders.end(), &collider) == _movingColliders.end())
            _movingColliders.push_back(&collider);
    } else {
        std::erase(_movingColliders, &collider);
        collider._poseLink.Attach(_colliderPoses, const_cast<Transform&>(t), &collider);
    }
    collider._moving = moving;
}

void PhysicsSystem::KinematicChanged(Rigidbody& body) {
    if (body._system != this) return;
    std::erase(_kinematicBodies, &body);
    if (body._isKinematic) _kinematicBodies.push_back(&body);
}

// The table is indexed by body slot, and slots are reused, so an entry is cleared before its body
// is destroyed. Growing fills new slots with null: index 5 in a table of 3 resizes it to 6,
// leaving 3 and 4 empty.
void PhysicsSystem::SetOwner(BodyHandle handle, Rigidbody* body) {
    if (handle.isNull()) return;
    if (handle.index >= _owners.size()) _owners.resize(handle.index + 1, nullptr);
    _owners[handle.index] = body;
}

Collider* PhysicsSystem::ColliderOf(std::uint64_t userData) const {
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(userData));
}

// Brings the world up to date with the game before a step: layers first, then written dynamic
// bodies, kinematic bodies, written static colliders and moving colliders.
void PhysicsSystem::PushPoses() {
    // Layers are rarely changed: all are looked at only in a step after some object's layer changed.
    if (const std::uint64_t changes = GameObject::layerChangeCount(); changes != _layerChangesSeen) {
        _layerChangesSeen = changes;
        for (Rigidbody* r : _rigidbodies) {
            if (r->_body.isNull()) continue;
            if (const int layer = r->gameObject().layer(); layer != r->_lastLayer) {
                r->_lastLayer = layer;
                _world.SetLayer(r->_body, layer);
            }
        }
        for (Collider* c : _colliders) {
            if (c->_body.isNull()) continue;
            if (const int layer = c->gameObject().layer(); layer != c->_lastLayer) {
                c->_lastLayer = layer;
                _world.SetLayer(c->_body, layer);
            }
        }
    }
    // Handles are reset whenever the system destroys a body, so a non-null one is live.
    // Dynamic bodies only notice a Transform moved by the game (a teleport); their parents are assumed still.
    _bodyPoses.Drain([this](void* owner) {
        Rigidbody* r = static_cast<Rigidbody*>(owner);
        if (r->_body.isNull() || r->_isKinematic) return;
        if (!SameLocal(r->transform(), r->_lastPose)) PushPose(_world, r->_body, r->transform(), r->_lastPose);
    });
    for (Rigidbody* r : _kinematicBodies)
        if (!r->_body.isNull()) PushPose(_world, r->_body, r->transform(), r->_lastPose);
    _colliderPoses.Drain([this](void* owner) {
        Collider* c = static_cast<Collider*>(owner);
        if (c->_body.isNull() || c->_moving) return;
        if (!SameLocal(c->transform(), c->_lastPose)) PushPose(_world, c->_body, c->transform(), c->_lastPose);
    });
    for (Collider* c : _movingColliders) {
        if (c->_body.isNull()) continue;
        const Transform& t = c->transform();
        const Pose world{t.position(), t.rotation()};
        if (world.position == c->_lastPose.position && world.rotation == c->_lastPose.rotation) continue;
        _world.SetPose(c->_body, world);
        c->_lastPose = world;
    }
}

// Writes the simulated poses back to the Transforms. The full handle is compared, not just the
// index, so a slot reused by another body cannot move the wrong Transform; bodies without a
// Rigidbody have no owner and are passed over.
void PhysicsSystem::PullPoses() {
    // Only what the step moved; a fallen chain at rest costs nothing here.
    for (const BodyHandle h : _world.movedBodies()) {
        Rigidbody* r = h.index < _owners.size() ? _owners[h.index] : nullptr;
        if (!r || r->_isKinematic || r->_body != h) continue;
        const Pose pose = _world.GetPose(h);
        Transform& t = r->transform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        r->_poseLink.Forget();  // the body's own motion, not a teleport
        // Read back after the write, since under a parent the local pose differs from the world
        // pose just set. SameLocal then finds nothing to push.
        r->_lastPose = {t.localPosition(), t.localRotation()};
        r->NotifyMoved();
    }
}

// Sends each event to both sides, giving each the other one as its argument. The handles are
// tested again before the second side, because listeners of the first may have destroyed a body.
void PhysicsSystem::Dispatch() {
    const auto& events = _world.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        // A listener may have disabled or destroyed either side during this dispatch.
        if (!_world.IsValid(e.a) || !_world.IsValid(e.b)) continue;
        Collider* a = ColliderOf(e.userDataA);
        Collider* b = ColliderOf(e.userDataB);
        if (!a || !b) continue;
        const auto deliver = [&](Collider& self, Collider& other, auto&& fn) {
            GameObject& own = self.gameObject();
            ForListeners(own, fn);
            // A collider on a child also reports to its Rigidbody's object. When both sit on the
            // same object the second pass is skipped, or its listeners would hear the event twice.
            if (Rigidbody* rb = self.attachedRigidbody();
                rb && &rb->gameObject() != &own && _world.IsValid(e.a) && _world.IsValid(e.b))
                ForListeners(rb->gameObject(), fn);
            (void)other;
        };
        switch (e.type) {
            case ContactEventType::TriggerEnter:
                deliver(*a, *b, [&](PhysicsListener& l) { l.OnTriggerEnter(*b); });
                if (_world.IsValid(e.a) && _world.IsValid(e.b))
                    deliver(*b, *a, [&](PhysicsListener& l) { l.OnTriggerEnter(*a); });
                break;
            case ContactEventType::TriggerStay:
                deliver(*a, *b, [&](PhysicsListener& l) { l.OnTriggerStay(*b); });
                if (_world.IsValid(e.a) && _world.IsValid(e.b))
                    deliver(*b, *a, [&](PhysicsListener& l) { l.OnTriggerStay(*a); });
                break;
            case ContactEventType::TriggerExit:
                deliver(*a, *b, [&](PhysicsListener& l) { l.OnTriggerExit(*b); });
                if (_world.IsValid(e.a) && _world.IsValid(e.b))
                    deliver(*b, *a, [&](PhysicsListener& l) { l.OnTriggerExit(*a); });
                break;
            case ContactEventType::CollisionEnter:
            case ContactEventType::CollisionExit: {
                const bool enter = e.type == ContactEventType::CollisionEnter;
                // The event's normal and velocity are given from a's point of view. If a falls at
                // (0, -3, 0) onto a resting b, a receives the normal (0, 1, 0) and that velocity,
                // while b receives (0, -1, 0) and (0, 3, 0).
                Collision toA{b, b->attachedRigidbody(), &b->gameObject(), e.point, e.normal, e.relativeVelocity};
                Collision toB{a, a->attachedRigidbody(), &a->gameObject(), e.point, -e.normal, -e.relativeVelocity};
                deliver(*a, *b, [&](PhysicsListener& l) { enter ? l.OnCollisionEnter(toA) : l.OnCollisionExit(toA); });
                if (_world.IsValid(e.a) && _world.IsValid(e.b))
                    deliver(*b, *a,
                            [&](PhysicsListener& l) { enter ? l.OnCollisionEnter(toB) : l.OnCollisionExit(toB); });
                break;
            }
        }
    }
}

// Poses go in before the step and come out before the events, so listeners see the Transforms as
// the step left them. The length passed in is unused: the world steps by its own fixedStep
// setting.
void PhysicsSystem::OnFixedStep(float) {
    PushPoses();
    _world.Step();
    PullPoses();
    Dispatch();
}

void PhysicsSystem::Prewarm() {
    PushPoses();
    _world.Prewarm();
    _queryScratch.reserve(64);
}

// Returns false for a body without a collider behind it; out is filled in either way.
bool PhysicsSystem::FillHit(const QueryHit& in, RaycastHit& out) const {
    out.collider = ColliderOf(in.userData);
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    return out.collider != nullptr;
}

bool PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    QueryHit q;
    return _world.Raycast(origin, direction, maxDistance, layerMask, triggers, q) && FillHit(q, hit);
}

// Keeps the order the world returned. The scratch vector is a shared member, reused to avoid
// allocating, so two calls must not run at the same time on one system.
std::size_t PhysicsSystem::RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>& hits,
                                      float maxDistance, std::uint32_t layerMask,
                                      QueryTriggerInteraction triggers) const {
    hits.clear();
    _queryScratch.clear();
    _world.RaycastAll(origin, direction, maxDistance, layerMask, triggers, _queryScratch);
    for (const QueryHit& q : _queryScratch) {
        RaycastHit h;
        if (FillHit(q, h)) hits.push_back(h);
    }
    return hits.size();
}

bool PhysicsSystem::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RaycastHit& hit,
                            glm::quat orientation, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) const {
    QueryHit q;
    return _world.BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, triggers, q) &&
           FillHit(q, hit);
}

}  // namespace engine::physics
