/*
 * Runs a Bullet dynamics world behind handles made of a slot and a generation. Calls look the body
 * up through its handle, change the stored settings and bring the Bullet object in line with them;
 * a change of shape, type or trigger flag goes through a rebuild. A separate list tracks the
 * dynamic bodies that are in the world and not settled. Step advances the simulation in equal
 * substeps and gathers the results, which callers read afterwards.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

// Rejects bad settings before anything is built; the negated comparison also catches a NaN step.
// The dispatcher, broadphase and solver are made first because the world keeps plain pointers to
// them.
PhysicsWorld::Impl::Impl(const Settings& s) : settings(s) {
    if (s.substeps < 1) throw ArgumentOutOfRangeError("substeps");
    if (!(s.fixedStep > 0.0f)) throw ArgumentOutOfRangeError("fixedStep");
    dispatcher = std::make_unique<detail::ParkingDispatcher>(&configuration);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<detail::SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), &configuration);
    world->setGravity(ToBt(s.gravity));
    world->getSolverInfo().m_numIterations = s.solverIterations;
    // Only awake bodies move on their own; SetPose and the world changes update the others' boxes by hand.
    world->setForceUpdateAllAabbs(false);
    filter.impl = this;
    world->SetPairFilter(&filter);
    // The sleep delay and the two contact callbacks are Bullet globals shared by the whole
    // process, so each new world sets them for the others too.
    gDeactivationTime = s.deactivationTime;
    gContactStartedCallback = &Impl::OnContactStarted;
    gContactEndedCallback = &Impl::OnContactEnded;
    ignore.fill(0u);
    bodies.reserve(256);
    events.reserve(256);
    dirty.reserve(256);
    stays.reserve(64);
    leaving.reserve(64);
    live.reserve(256);
    settling.reserve(64);
    resting.reserve(64);
    moved.reserve(256);
    startOverlaps.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
    suppress = true;
    for (auto& b : bodies)
        if (b.alive && b.inWorld) world->removeRigidBody(b.object.get());
    // Manifolds of this world must not reach it through the process-wide callbacks once it is gone.
    world.reset();
}

// Replaces the body's shapes and works out its sweep radius. An existing Bullet object still
// points at the old shape when this returns, so the caller must hand it the new one before
// anything else uses it. An empty list throws before the old shapes are touched.
void PhysicsWorld::Impl::BuildShape(Body& b, std::span<const ShapeSettings> shapes) {
    if (shapes.empty()) throw ArgumentError("shapes", "a body needs at least one shape");
    b.children.clear();
    b.shape.reset();
    auto make = [](const ShapeSettings& s) -> std::unique_ptr<btCollisionShape> {
        if (s.type == ShapeType::Box) {
            const glm::vec3 h = glm::max(s.halfExtents, glm::vec3(1e-4f));
            // The margin is at most a fifth of the smallest half extent: a plate whose smallest is
            // 0.05 gets 0.01 instead of 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Keep the default margin from eating thin boxes whole.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            return box;
        }
        const float r = std::max(s.radius, 1e-4f);
        // Height counts both caps, while Bullet wants only the part between them: height 2 and
        // radius 0.5 leave 1. A height below the diameter gives 0, which makes a sphere.
        const float cylinder = std::max(s.height - 2.0f * r, 0.0f);
        if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    };
    // A shape within rounding of the body's own frame needs no compound around it.
    const bool simple = shapes.size() == 1 && glm::dot(shapes[0].center, shapes[0].center) < 1e-12f &&
                        std::abs(shapes[0].rotation.w) > 1.0f - 1e-6f;
    // The smallest half extent or radius sets how far the body may move before it is swept: 0.5
    // gives 0.4. The floor of 0.001 keeps the value above zero, which would turn sweeping off.
    float smallest = 1e9f;
    for (const auto& s : shapes)
        smallest =
            std::min(smallest, s.type == ShapeType::Box ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z})
                                                        : s.radius);
    b.ccdRadius = std::max(smallest * 0.8f, 1e-3f);
    if (simple) {
        b.shape = make(shapes[0]);
        return;
    }
    // The compound stores plain pointers to its children; the body owns both, so the children have
    // to live as long as the compound is in use.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    for (const auto& s : shapes) {
        b.children.push_back(make(s));
        compound->addChildShape(ToBt(s.center, s.rotation), b.children.back().get());
    }
    b.shape = std::move(compound);
}

// Brings the Bullet object in line with the body's type and trigger flag. The shape must be built
// first, as the inertia comes from it, and settled is cleared, so a settled body is fully dynamic
// again.
void PhysicsWorld::Impl::ApplyType(Body& b) {
    btRigidBody& o = *b.object;
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(b.mass, inertia);
        o.setMassProps(b.mass, inertia);
        o.setCollisionFlags(flags);
        o.updateInertiaTensor();
        // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state a
        // kinematic body is in before it turns dynamic.
        o.forceActivationState(ACTIVE_TAG);
        o.setDeactivationTime(0);
    } else {
        o.setMassProps(0, btVector3(0, 0, 0));
        if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet skips sleeping kinematic bodies when it derives their velocity from pose changes,
        // so they are kept awake.
        o.forceActivationState(b.type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    o.setLinearFactor(ToBt(b.linearFactor));
    o.setAngularFactor(ToBt(b.angularFactor));
    ApplyContinuous(b);
    b.settled = false;
    b.restTime = 0.0f;
}

void PhysicsWorld::Impl::ApplyContinuous(Body& b) {
    if (b.continuous && b.type == BodyType::Dynamic) {
        b.object->setCcdMotionThreshold(b.ccdRadius);
        b.object->setCcdSweptSphereRadius(b.ccdRadius * 0.5f);
    } else {
        b.object->setCcdMotionThreshold(0);
    }
}

// Group 1 with mask -1 lets every pair past Bullet's own group test, which leaves the choice of
// pairs to the world's pair filter. Track comes last as it reads inWorld.
void PhysicsWorld::Impl::AddToWorld(Body& b) {
    if (b.inWorld || !b.enabled) return;
    world->addRigidBody(b.object.get(), 1, -1);
    if (b.type == BodyType::Dynamic) b.object->setGravity(world->getGravity());
    b.inWorld = true;
    Track(b);
}

// Adds the body to the live list or takes it out, whichever its state calls for, and does nothing
// if that is right already. It has to run after a change to alive, inWorld, type or settled.
void PhysicsWorld::Impl::Track(Body& b) {
    const bool want = b.alive && b.inWorld && b.type == BodyType::Dynamic && !b.settled;
    if (want == (b.liveSlot >= 0)) return;
    if (want) {
        b.liveSlot = static_cast<int>(live.size());
        live.push_back(b.index);
        return;
    }
    // Removal moves the last entry into the gap. With live holding 4, 7, 9, dropping 7 puts 9 in
    // slot 1 and records that in body 9. When b is itself the last entry the writes land on b,
    // which is why its slot is set to -1 only afterwards.
    const std::uint32_t last = live.back();
    live[static_cast<std::size_t>(b.liveSlot)] = last;
    bodies[last].liveSlot = b.liveSlot;
    live.pop_back();
    b.liveSlot = -1;
    b.wasActive = false;
}

// Bullet files a body by its flags on adding, so a changed type takes full effect only by leaving
// and joining again. Unlike RemoveFromWorld this does not call DropPairsOf, and holding is raised
// for the duration.
void PhysicsWorld::Impl::Rejoin(Body& b) {
    if (!b.inWorld) return;
    holding = true;
    world->removeRigidBody(b.object.get());
    world->addRigidBody(b.object.get(), 1, -1);
    holding = false;
    Track(b);
}

// inWorld is cleared before Track so that the body leaves the live list. Its pair records go last,
// once Bullet has let go of the body.
void PhysicsWorld::Impl::RemoveFromWorld(Body& b, std::uint32_t index) {
    if (!b.inWorld) return;
    suppress = true;
    world->removeRigidBody(b.object.get());
    suppress = false;
    b.inWorld = false;
    Track(b);
    DropPairsOf(index);
}

PhysicsWorld::PhysicsWorld(const Settings& settings) : _impl(std::make_unique<Impl>(settings)) {}
PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Settings& PhysicsWorld::settings() const {
    return _impl->settings;
}

// Bullet passes a new gravity on to active bodies only, so the loop also gives it to the sleeping
// ones. It does not wake them.
void PhysicsWorld::setGravity(glm::vec3 gravity) {
    _impl->settings.gravity = gravity;
    _impl->world->setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies)
        if (b.alive && b.inWorld && b.type == BodyType::Dynamic) b.object->setGravity(ToBt(gravity));
}

BodyHandle PhysicsWorld::CreateBody(const BodySettings& s) {
    if (s.layer < 0 || s.layer > 31) throw ArgumentOutOfRangeError("layer");
    if (s.type == BodyType::Dynamic && !(s.mass > 0.0f)) throw ArgumentOutOfRangeError("mass");
    Impl& w = *_impl;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
        // Room for every slot to come free, so destroying a body (a piece's scaffold mid-chain) never allocates.
        if (w.freeSlots.capacity() < w.bodies.capacity()) w.freeSlots.reserve(w.bodies.capacity());
    }
    Impl::Body& b = w.bodies[index];
    // A new generation makes handles to the slot's former body stale. On wrapping from 4294967295
    // it goes to 1, as 0 marks a null handle.
    b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
    b.alive = true;
    b.index = index;
    b.liveSlot = -1;
    b.wasActive = false;
    b.type = s.type;
    b.mass = s.type == BodyType::Dynamic ? s.mass : std::max(s.mass, 0.0f);
    // A static or kinematic body may come without a mass; it gets 1 so that SetType can make it
    // dynamic later.
    if (!(b.mass > 0.0f)) b.mass = 1.0f;
    b.layer = s.layer;
    b.trigger = s.isTrigger;
    b.report = s.reportContacts;
    b.enabled = s.enabled;
    b.inWorld = false;
    b.continuous = s.continuous;
    b.standing = s.standing;
    b.settleable = s.settleable;
    b.settled = false;
    b.restTime = 0.0f;
    b.userData = s.userData;
    b.linearFactor = glm::vec3(1.0f);
    b.angularFactor = glm::vec3(1.0f);
    w.BuildShape(b, s.shapes);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
    info.m_startWorldTransform = ToBt(s.position, s.rotation);
    info.m_friction = s.friction;
    info.m_restitution = s.restitution;
    info.m_linearSleepingThreshold = w.settings.linearSleepThreshold;
    info.m_angularSleepingThreshold = w.settings.angularSleepThreshold;
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(&w);
    b.object->setUserIndex(static_cast<int>(index));
    // The flags and mass have to be final before the body joins, because Bullet sorts it by them
    // when it is added.
    w.ApplyType(b);
    w.AddToWorld(b);
    ++w.liveCount;
    return {index, b.generation};
}

// A stale or null handle is ignored, so destroying twice does nothing. The object leaves the world
// first and is freed before the shape it points to. The slot's generation changes only when
// CreateBody reuses it.
void PhysicsWorld::DestroyBody(BodyHandle h) {
    Impl& w = *_impl;
    Impl::Body* b = w.Get(h);
    if (!b) return;
    w.RemoveFromWorld(*b, h.index);
    std::erase(w.leaving, h.index);
    std::erase(w.settling, h.index);
    b->object.reset();
    b->children.clear();
    b->shape.reset();
    b->alive = false;
    w.freeSlots.push_back(h.index);
    --w.liveCount;
}

bool PhysicsWorld::IsValid(BodyHandle h) const {
    return _impl->Get(h) != nullptr;
}

std::size_t PhysicsWorld::bodyCount() const {
    return _impl->liveCount;
}

std::size_t PhysicsWorld::activeBodyCount() const {
    std::size_t n = 0;
    for (const auto& b : _impl->bodies)
        if (b.alive && b.inWorld && b.type == BodyType::Dynamic && !b.settled && b.object->isActive()) ++n;
    return n;
}

void PhysicsWorld::SetEnabled(BodyHandle h, bool enabled) {
    Impl::Body& b = _impl->Require(h);
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    if (enabled) {
        _impl->AddToWorld(b);
        if (b.type == BodyType::Dynamic && !b.settled) _impl->world->Wake(*b.object);
    } else {
        _impl->RemoveFromWorld(b, h.index);
    }
}

bool PhysicsWorld::IsEnabled(BodyHandle h) const {
    return _impl->Require(h).enabled;
}

Pose PhysicsWorld::GetPose(BodyHandle h) const {
    const btTransform& t = _impl->Require(h).object->getWorldTransform();
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

void PhysicsWorld::SetPose(BodyHandle h, const Pose& pose) {
    Impl::Body& b = _impl->Require(h);
    btRigidBody& o = *b.object;
    const btTransform t = ToBt(pose.position, pose.rotation);
    // Bodies resting against a static one see it go as they would if they were merely asleep.
    if (b.inWorld && _impl->EffectiveType(b) == BodyType::Static) _impl->world->ReviveAround(o);
    o.setWorldTransform(t);
    // A kinematic body keeps its old interpolation pose, since Bullet gets its velocity from the
    // difference; for the others a jump must not look like motion.
    if (b.type != BodyType::Kinematic) o.setInterpolationWorldTransform(t);
    if (b.inWorld) {
        _impl->world->updateSingleAabb(&o);
        if (b.type == BodyType::Dynamic && !b.settled) _impl->world->Wake(o);
    }
}

void PhysicsWorld::SetShapes(BodyHandle h, std::span<const ShapeSettings> shapes) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    w.Rebuild(b, [&] {
        // BuildShape frees the shape the object points at, so the new one is set right after it;
        // ApplyType then recomputes the inertia.
        w.BuildShape(b, shapes);
        b.object->setCollisionShape(b.shape.get());
        w.ApplyType(b);
    });
}

void PhysicsWorld::SetType(BodyHandle h, BodyType type) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    // A settled body keeps the type Dynamic while it is treated as static, so asking for Dynamic
    // again must still rebuild it.
    if (b.type == type && !b.settled) return;
    w.Rebuild(b, [&] {
        b.type = type;
        w.ApplyType(b);
    });
}

BodyType PhysicsWorld::GetType(BodyHandle h) const {
    return _impl->Require(h).type;
}

void PhysicsWorld::SetMass(BodyHandle h, float mass) {
    if (!(mass > 0.0f)) throw ArgumentOutOfRangeError("mass");
    Impl::Body& b = _impl->Require(h);
    b.mass = mass;
    // For other bodies the mass is only stored; ApplyType uses it when it next makes the body
    // dynamic.
    if (b.type == BodyType::Dynamic && !b.settled) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(mass, inertia);
        b.object->setMassProps(mass, inertia);
        b.object->updateInertiaTensor();
    }
}

float PhysicsWorld::GetMass(BodyHandle h) const {
    return _impl->Require(h).mass;
}

void PhysicsWorld::SetMaterial(BodyHandle h, float friction, float restitution) {
    Impl::Body& b = _impl->Require(h);
    b.object->setFriction(friction);
    b.object->setRestitution(restitution);
}

void PhysicsWorld::SetTrigger(BodyHandle h, bool isTrigger) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.trigger == isTrigger) return;
    w.Rebuild(b, [&] {
        b.trigger = isTrigger;
        w.ApplyType(b);
    });
}

bool PhysicsWorld::IsTrigger(BodyHandle h) const {
    return _impl->Require(h).trigger;
}

// Changes which pairs may collide while the body stays in the world. Existing pairs that are now
// forbidden go, and AddAllowedPairs brings in overlaps that the old layer had kept out.
void PhysicsWorld::SetLayer(BodyHandle h, int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("layer");
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.layer == layer) return;
    b.layer = layer;
    if (!b.inWorld) return;
    btOverlappingPairCache* cache = w.world->getPairCache();
    cache->cleanProxyFromPairs(b.object->getBroadphaseHandle(), w.dispatcher.get());
    btBroadphasePairArray& array = cache->getOverlappingPairArray();
    // Walked from the end because Bullet fills a removed entry with the last one, which this order
    // has already checked.
    for (int i = array.size() - 1; i >= 0; --i) {
        btBroadphasePair& p = array[i];
        if ((p.m_pProxy0->m_clientObject == b.object.get() || p.m_pProxy1->m_clientObject == b.object.get()) &&
            !w.PairAllowed(static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject),
                           static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject)))
            cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, w.dispatcher.get());
    }
    w.AddAllowedPairs(b);
}

int PhysicsWorld::GetLayer(BodyHandle h) const {
    return _impl->Require(h).layer;
}

void PhysicsWorld::SetContinuous(BodyHandle h, bool continuous) {
    Impl::Body& b = _impl->Require(h);
    b.continuous = continuous;
    _impl->ApplyContinuous(b);
}

void PhysicsWorld::SetReportContacts(BodyHandle h, bool report) {
    _impl->Require(h).report = report;
}

void PhysicsWorld::SetUserData(BodyHandle h, std::uint64_t userData) {
    _impl->Require(h).userData = userData;
}

std::uint64_t PhysicsWorld::GetUserData(BodyHandle h) const {
    return _impl->Require(h).userData;
}

void PhysicsWorld::SetAxisFactors(BodyHandle h, glm::vec3 linear, glm::vec3 angular) {
    Impl::Body& b = _impl->Require(h);
    b.linearFactor = linear;
    b.angularFactor = angular;
    b.object->setLinearFactor(ToBt(linear));
    b.object->setAngularFactor(ToBt(angular));
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyHandle h) const {
    return ToGlm(_impl->Require(h).object->getLinearVelocity());
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyHandle h) const {
    return ToGlm(_impl->Require(h).object->getAngularVelocity());
}

void PhysicsWorld::SetLinearVelocity(BodyHandle h, glm::vec3 v) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return;
    _impl->Unsettle(b);
    b.object->setLinearVelocity(ToBt(v));
    if (glm::dot(v, v) > 0.0f) _impl->world->Wake(*b.object);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 v) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return;
    _impl->Unsettle(b);
    b.object->setAngularVelocity(ToBt(v));
    if (glm::dot(v, v) > 0.0f) _impl->world->Wake(*b.object);
}

void PhysicsWorld::AddForce(BodyHandle h, glm::vec3 force, ForceMode mode) {
    const Impl::Body& b = _impl->Require(h);
    AddForceAtPosition(h, force, ToGlm(b.object->getCenterOfMassPosition()), mode);
}

void PhysicsWorld::AddForceAtPosition(BodyHandle h, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.type != BodyType::Dynamic) return;
    w.Unsettle(b);
    w.LeaveStanding(b, h.index);
    btRigidBody& o = *b.object;
    const btVector3 rel = ToBt(worldPoint) - o.getCenterOfMassPosition();
    // Bullet divides by the mass, so the two modes that ignore mass multiply by it first: an
    // acceleration of 3 on a mass of 2 goes in as a force of 6.
    switch (mode) {
        case ForceMode::Force:
            o.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            o.applyForce(ToBt(force * b.mass), rel);
            break;
        case ForceMode::Impulse:
            o.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            o.applyImpulse(ToBt(force * b.mass), rel);
            break;
    }
    _impl->world->Wake(o);
}

void PhysicsWorld::AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.type != BodyType::Dynamic) return;
    w.Unsettle(b);
    w.LeaveStanding(b, h.index);
    btRigidBody& o = *b.object;
    switch (mode) {
        case ForceMode::Force:
            o.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia is the inertia itself; multiplying by it cancels
            // Bullet's own division, so the torque acts as an angular acceleration.
            o.applyTorque(o.getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            o.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            o.applyTorqueImpulse(o.getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
    }
    _impl->world->Wake(o);
}

void PhysicsWorld::WakeUp(BodyHandle h) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return;
    _impl->Unsettle(b);
    _impl->world->Wake(*b.object);
}

// Velocities are cleared so the body does not carry on moving when it wakes.
void PhysicsWorld::Sleep(BodyHandle h) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic || b.settled) return;
    b.object->setLinearVelocity(btVector3(0, 0, 0));
    b.object->setAngularVelocity(btVector3(0, 0, 0));
    b.object->setActivationState(ISLAND_SLEEPING);
    // Boxes of sleeping bodies are not refreshed by the step: bring it up to the last substep's motion.
    if (b.inWorld) _impl->world->updateSingleAabb(b.object.get());
}

bool PhysicsWorld::IsSleeping(BodyHandle h) const {
    const Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return false;
    return b.settled || !b.object->isActive();
}

// The mask is kept symmetric, so a lookup works in either order: for layers 3 and 5, row 3 gets
// bit 5 (32) and row 5 gets bit 3 (8). Pairs that exist already are filtered again at the end.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignoreIt) {
    if (layerA < 0 || layerA > 31) throw ArgumentOutOfRangeError("layer1");
    if (layerB < 0 || layerB > 31) throw ArgumentOutOfRangeError("layer2");
    auto& m = _impl->ignore;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (ignoreIt) {
        m[a] |= 1u << layerB;
        m[b] |= 1u << layerA;
    } else {
        m[a] &= ~(1u << layerB);
        m[b] &= ~(1u << layerA);
    }
    _impl->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31) throw ArgumentOutOfRangeError("layer1");
    if (layerB < 0 || layerB > 31) throw ArgumentOutOfRangeError("layer2");
    return _impl->IgnoresLayers(layerA, layerB);
}

// A fixed step of 0.02 with 4 substeps runs 0.005 four times. The counter is raised last, so
// during AfterStep it still holds the number of steps finished before this one.
void PhysicsWorld::Step() {
    Impl& w = *_impl;
    const btScalar sub = w.settings.fixedStep / btScalar(w.settings.substeps);
    w.world->StepFixed(sub, w.settings.substeps, [&w] { w.AfterSubstep(); });
    w.AfterStep();
    ++w.steps;
}

// Finds the overlaps once and makes room for four pairs per body, an estimate and not a limit. For
// 300 bodies that is 1200 pairs, and the pair table, kept at most half full, grows from 1024 to
// 4096 entries.
void PhysicsWorld::Prewarm() {
    Impl& w = *_impl;
    w.world->updateAabbs();
    w.world->computeOverlappingPairs();
    w.pairs.Reserve(w.bodies.size() * 4, w.bodies.size());
    w.dirty.reserve(w.bodies.size() * 4);
    w.events.reserve(w.bodies.size() * 4);
    w.stays.reserve(w.bodies.size());
    w.leaving.reserve(w.bodies.size());
    w.dropScratch.reserve(w.bodies.size() * 4);
    w.live.reserve(w.bodies.size());
    w.settling.reserve(w.bodies.size());
    w.resting.reserve(w.bodies.size());
    w.moved.reserve(w.bodies.size());
}

const std::vector<BodyHandle>& PhysicsWorld::movedBodies() const {
    return _impl->moved;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return _impl->steps;
}

}  // namespace engine::physics
