/*
 * Turns Bullet's manifold callbacks into contact events. The two static callbacks find the owning
 * world and pass +1 or -1 to ContactChanged, which counts touching manifolds per body pair in
 * `pairs` and queues the pair's key in `dirty`. EmitEvents drains that queue, compares each count
 * with what was already reported, and hands enter, exit and stay events to Push. Only the net
 * change between two EmitEvents calls is therefore reported.
 */
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::PairKey;
using detail::ToGlm;

void PhysicsWorld::Impl::DropPairsOf(std::uint32_t index) {
    // Keys are copied out first, so erasing does not disturb the walk over `pairs`.
    dropScratch.clear();
    pairs.AppendKeysOf(index, dropScratch);
    for (std::uint64_t key : dropScratch) {
        if (PairEntry* e = pairs.Find(key); e && e->stayIndex >= 0) RemoveStay(*e);
        pairs.Erase(key);
    }
    std::erase_if(dirty, [&](std::uint64_t key) { return pairs.Find(key) == nullptr; });
}

// Fills the gap with the last key, so order is not kept: removing A from [A, B, C] leaves [C, B],
// and C's stayIndex becomes 0. Needs stayIndex >= 0 and an entry still in `pairs`.
void PhysicsWorld::Impl::RemoveStay(PairEntry& e) {
    const int i = e.stayIndex;
    const std::uint64_t last = stays.back();
    stays[static_cast<std::size_t>(i)] = last;
    stays.pop_back();
    if (last != e.key)
        if (PairEntry* moved = pairs.Find(last)) moved->stayIndex = i;
    e.stayIndex = -1;
}

void PhysicsWorld::Impl::OnContactStarted(btPersistentManifold* const& manifold) {
    Impl* impl = Owner(manifold->getBody0());
    if (impl && impl == Owner(manifold->getBody1())) impl->ContactChanged(manifold, +1);
}

void PhysicsWorld::Impl::OnContactEnded(btPersistentManifold* const& manifold) {
    Impl* impl = Owner(manifold->getBody0());
    if (impl && impl == Owner(manifold->getBody1())) impl->ContactChanged(manifold, -1);
}

void PhysicsWorld::Impl::ContactChanged(btPersistentManifold* manifold, int delta) {
    if (suppress) return;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    Body* a = BodyOf(o0);
    Body* b = BodyOf(o1);
    if (!a || !b) return;
    // While holding, counts follow the manifolds but nothing is queued, so a contact let go here
    // causes no exit by itself.
    if (holding) {
        if (PairEntry* held = pairs.Find(PairKey(IndexOf(o0), IndexOf(o1))))
            held->touching = std::max(0, held->touching + delta);
        return;
    }
    // Comes before the `wanted` test, so standing groups react even to pairs that report nothing.
    if (delta > 0) NoteStandingContact(*a, IndexOf(o0), *b);
    if (delta > 0) NoteStandingContact(*b, IndexOf(o1), *a);
    const bool wanted = a->trigger || b->trigger || a->report || b->report;
    if (!wanted) return;
    const std::uint32_t i0 = IndexOf(o0);
    const std::uint32_t i1 = IndexOf(o1);
    const std::uint64_t key = PairKey(i0, i1);
    PairEntry* e = delta > 0 ? &pairs.FindOrAdd(key) : pairs.Find(key);
    if (!e) return;
    e->touching = std::max(0, e->touching + delta);
    if (delta > 0 && e->touching == 1 && !e->reported && manifold->getNumContacts() > 0) {
        const btManifoldPoint& p = manifold->getContactPoint(0);
        // Point data is stored relative to the lower index. With i0 = 7 and i1 = 3, the normal is
        // negated and the velocity is body 3's minus body 7's.
        const bool flip = i0 > i1;
        e->point = ToGlm(p.getPositionWorldOnB());
        e->normal = ToGlm(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
        const btRigidBody* ra = btRigidBody::upcast(flip ? o1 : o0);
        const btRigidBody* rb = btRigidBody::upcast(flip ? o0 : o1);
        const btVector3 at = p.getPositionWorldOnB();
        e->relativeVelocity = ToGlm(ra->getVelocityInLocalPoint(at - ra->getCenterOfMassPosition()) -
                                    rb->getVelocityInLocalPoint(at - rb->getCenterOfMassPosition()));
    }
    if (!e->dirty) {
        e->dirty = true;
        dirty.push_back(key);
    }
}

void PhysicsWorld::Impl::EmitEvents() {
    events.clear();
    for (std::uint64_t key : dirty) {
        PairEntry* e = pairs.Find(key);
        if (!e) continue;
        e->dirty = false;
        const auto lo = std::uint32_t(key >> 32);
        const auto hi = std::uint32_t(key & 0xffffffffu);
        const bool trigger = bodies[lo].trigger || bodies[hi].trigger;
        // A pair that starts and ends between two calls has count 0 and was never reported, so it
        // is erased without events.
        if (e->touching > 0 && !e->reported) {
            e->reported = true;
            e->enteredStep = steps + 1;
            Push(trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, lo, hi, *e);
        } else if (e->touching == 0) {
            if (e->reported)
                Push(trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, lo, hi, *e);
            if (e->stayIndex >= 0) RemoveStay(*e);
            pairs.Erase(key);
            continue;
        }
        if (trigger && e->touching > 0 && e->stayIndex < 0) {
            e->stayIndex = static_cast<int>(stays.size());
            stays.push_back(key);
        }
    }
    dirty.clear();
    for (std::size_t i = 0; i < stays.size(); ++i) {
        PairEntry* e = pairs.Find(stays[i]);
        if (!e || !e->reported) continue;
        // A pair that entered in this call gets its first stay event in a later step.
        if (e->enteredStep == steps + 1) continue;
        Push(ContactEventType::TriggerStay, std::uint32_t(stays[i] >> 32), std::uint32_t(stays[i] & 0xffffffffu), *e);
    }
}

void PhysicsWorld::Impl::Push(ContactEventType type, std::uint32_t lo, std::uint32_t hi, const PairEntry& e) {
    ContactEvent ev;
    ev.type = type;
    ev.point = e.point;
    ev.normal = e.normal;
    ev.relativeVelocity = e.relativeVelocity;
    std::uint32_t a = lo;
    std::uint32_t b = hi;
    const bool triggerEvent = type == ContactEventType::TriggerEnter || type == ContactEventType::TriggerStay ||
                              type == ContactEventType::TriggerExit;
    // Trigger events name a trigger as `a`; swapping the bodies means negating the normal and
    // relative velocity too. If both are triggers, the lower index stays first.
    if (triggerEvent && !bodies[lo].trigger) {
        std::swap(a, b);
        ev.normal = -ev.normal;
        ev.relativeVelocity = -ev.relativeVelocity;
    }
    ev.a = HandleOf(a);
    ev.b = HandleOf(b);
    ev.userDataA = bodies[a].userData;
    ev.userDataB = bodies[b].userData;
    events.push_back(ev);
}

const std::vector<ContactEvent>& PhysicsWorld::events() const {
    return _impl->events;
}

}  // namespace engine::physics
