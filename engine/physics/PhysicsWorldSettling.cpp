#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {
namespace {

// Adds the allowed pairs of one proxy with everything its box overlaps.
struct PairAdder final : btBroadphaseAabbCallback {
    PhysicsWorld::Impl* impl = nullptr;
    btBroadphaseProxy* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy == self) return true;
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        btOverlappingPairCache* cache = impl->world->getPairCache();
        if (!cache->findPair(self, other) && impl->PairAllowed(static_cast<btCollisionObject*>(self->m_clientObject),
                                                               static_cast<btCollisionObject*>(other->m_clientObject)))
            cache->addOverlappingPair(self, other);
        return true;
    }
};

}  // namespace

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) {
    Body* a = BodyOf(o0);
    Body* b = BodyOf(o1);
    if (!a || !b) return true;
    if (IgnoresLayers(a->layer, b->layer)) return false;
    if (a->standing && b->standing) return false;
    const BodyType ta = EffectiveType(*a);
    const BodyType tb = EffectiveType(*b);
    if (ta == BodyType::Dynamic || tb == BodyType::Dynamic) return true;
    // Without a dynamic side only a trigger on a moving (kinematic) pair is worth detecting.
    return (a->trigger || b->trigger) && (ta == BodyType::Kinematic || tb == BodyType::Kinematic);
}

void PhysicsWorld::Impl::NoteStandingContact(Body& self, std::uint32_t index, const Body& other) {
    if (!self.standing || other.trigger || self.trigger) return;
    if (other.standing || EffectiveType(other) == BodyType::Static) return;
    self.standing = false;
    leaving.push_back(index);
}

void PhysicsWorld::Impl::LeaveStanding(Body& b, std::uint32_t index) {
    if (!b.standing) return;
    b.standing = false;
    leaving.push_back(index);
}

void PhysicsWorld::Impl::AddAllowedPairs(Body& b) {
    if (!b.inWorld) return;
    btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
    if (!proxy) return;
    PairAdder adder;
    adder.impl = this;
    adder.self = proxy;
    broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, adder);
}

void PhysicsWorld::Impl::RefilterAll() {
    btOverlappingPairCache* cache = world->getPairCache();
    btBroadphasePairArray& array = cache->getOverlappingPairArray();
    for (int i = array.size() - 1; i >= 0; --i) {
        btBroadphasePair& p = array[i];
        if (!PairAllowed(static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject),
                         static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject)))
            cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher.get());
    }
    for (auto& b : bodies)
        if (b.alive && b.inWorld) AddAllowedPairs(b);
}

void PhysicsWorld::Impl::ProcessLeaving() {
    for (std::size_t i = 0; i < leaving.size(); ++i) {
        Body& b = bodies[leaving[i]];
        if (!b.alive) continue;
        AddAllowedPairs(b);
        if (b.type == BodyType::Dynamic) world->Wake(*b.object);
    }
    leaving.clear();
}

void PhysicsWorld::Impl::Settle(Body& b) {
    btRigidBody& o = *b.object;
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setMassProps(0, btVector3(0, 0, 0));
    o.updateInertiaTensor();
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
    b.settled = true;
    Rejoin(b);
}

void PhysicsWorld::Impl::Unsettle(Body& b) {
    if (!b.settled) return;
    btRigidBody& o = *b.object;
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(b.mass, inertia);
    o.setMassProps(b.mass, inertia);
    o.updateInertiaTensor();
    o.setCollisionFlags(o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    b.settled = false;
    b.restTime = 0.0f;
    Rejoin(b);
    o.setGravity(world->getGravity());
    o.forceActivationState(ACTIVE_TAG);
    o.setDeactivationTime(0);
}

void PhysicsWorld::Impl::AfterSubstep() {
    if (!leaving.empty()) ProcessLeaving();
}

void PhysicsWorld::Impl::AfterStep() {
    const float wake = settings.standingWakeSpeed;
    moved.clear();
    settling.clear();
    resting.clear();
    // The moving bodies only: a settled body is static and a dormant one has slept through whole steps among
    // static ones, so neither can have moved, nor changed its standing or settling.
    const auto& moving = world->movingBodies();
    for (int k = 0; k < moving.size(); ++k) {
        btRigidBody& o = *moving[k];
        const std::uint32_t i = IndexOf(&o);
        Body& b = bodies[i];
        const bool active = o.isActive();
        // Awake now or until this step: its pose changed (a body that fell asleep gets one last write).
        if (active || b.wasActive) moved.push_back(HandleOf(i));
        const bool slept = !active && !b.wasActive;
        b.wasActive = active;
        if (b.standing && active &&
            (o.getLinearVelocity().length2() > wake * wake || o.getAngularVelocity().length2() > 4 * wake * wake))
            LeaveStanding(b, i);
        // Standing bodies have not been disturbed yet: they stay dynamic so a chain can still run through them.
        if (b.settleable && !b.standing) {
            if (!active) {
                settling.push_back(i);
            } else if (o.getLinearVelocity().length() < settings.settleLinearSpeed &&
                       o.getAngularVelocity().length() < settings.settleAngularSpeed) {
                b.restTime += settings.fixedStep;
                if (b.restTime >= settings.settleTime) settling.push_back(i);
            } else {
                b.restTime = 0.0f;
            }
        } else if (slept && !b.trigger) {
            resting.push_back(&o);
        }
    }
    if (!leaving.empty()) ProcessLeaving();
    EmitEvents();
    // After the reports, so contacts this step began are reported before settling holds them.
    for (std::uint32_t i : settling)
        if (bodies[i].alive && !bodies[i].settled) Settle(bodies[i]);
    // Their contacts with static bodies are held, not ended: they form again when the body is brought back.
    holding = true;
    for (btRigidBody* o : resting) (void)world->MakeDormant(*o);
    holding = false;
}

void PhysicsWorld::SetSettleable(BodyHandle h, bool settleable) {
    Impl::Body& b = _impl->Require(h);
    b.settleable = settleable;
    b.restTime = 0.0f;
    // A dormant body is not looked at after a step: back on the moving list, it settles there.
    if (b.object && b.inWorld) _impl->world->Revive(*b.object);
    if (!settleable) _impl->Unsettle(b);
}

bool PhysicsWorld::IsSettled(BodyHandle h) const {
    return _impl->Require(h).settled;
}

void PhysicsWorld::SetStanding(BodyHandle h, bool standing) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.standing == standing) return;
    if (!standing) {
        w.LeaveStanding(b, h.index);
        w.ProcessLeaving();
        return;
    }
    b.standing = true;
    if (b.inWorld) w.RefilterAll();
}

bool PhysicsWorld::IsStanding(BodyHandle h) const {
    return _impl->Require(h).standing;
}

}  // namespace engine::physics
