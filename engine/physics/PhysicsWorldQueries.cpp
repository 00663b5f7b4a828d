/*
 * Answers ray casts, shape sweeps and capsule overlap tests against the Bullet world. A query
 * fills a callback with the layer mask and the body to ignore, runs it through the world, and
 * turns Bullet's reports into handles, points and distances. Casts work in fractions of the path,
 * scaled back by the same length that built the end point. Overlap tests place a temporary
 * collision object that is never added to the world and read its contacts. Box sweeps do both:
 * they first gather what the box starts inside into the shared startOverlaps list, then sweep with
 * that list excluded.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

// Objects that BodyOf finds no Body for are refused, whatever the mask. A trigger passes only when
// the caller asked for Collide; other bodies pass with either setting.
bool PhysicsWorld::Impl::QueryAccepts(const btCollisionObject* o, std::uint32_t mask, QueryTriggerInteraction triggers,
                                      const btCollisionObject* skip) const {
    if (o == skip) return false;
    const Body* b = const_cast<Impl*>(this)->BodyOf(o);
    if (!b) return false;
    // Layer n is bit n of the mask: with layer 3 and mask 8, 8 >> 3 is 1 and the body passes; with
    // mask 4 the result is 0. The layer must stay below 32, because a longer shift of a 32-bit
    // value is undefined.
    if (((mask >> b->layer) & 1u) == 0) return false;
    return !b->trigger || triggers == QueryTriggerInteraction::Collide;
}

// The index goes into bodies unchecked, so o must be one of this world's bodies. The point and
// normal are stored as given; callers pass them in world space.
void PhysicsWorld::Impl::FillHit(QueryHit& hit, const btCollisionObject* o, const btVector3& point,
                                 const btVector3& normal, float distance) const {
    const auto index = IndexOf(o);
    hit.body = HandleOf(index);
    hit.userData = bodies[index].userData;
    hit.point = ToGlm(point);
    hit.normal = ToGlm(normal);
    hit.distance = distance;
}

namespace {

// Collects, once each, the bodies a probe penetrates; a contact at or beyond zero distance is a touch, not an overlap.
struct PenetratedBodies final : PhysicsWorld::Impl::Filtered<btCollisionWorld::ContactResultCallback> {
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*>* out = nullptr;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        // The probe can arrive on either side of the pair, so the other body is whichever side is
        // not the probe.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(out->begin(), out->end(), other) == out->end()) out->push_back(other);
        return 0;
    }
};

}  // namespace

// The result stays in startOverlaps only until the next call, which clears it. Finding nothing
// leaves the list empty.
void PhysicsWorld::Impl::CollectStartOverlaps(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                                              QueryTriggerInteraction triggers, const btCollisionObject* skip) const {
    startOverlaps.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    PenetratedBodies cb;
    cb.impl = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.skip = skip;
    cb.probe = &probe;
    cb.out = &startOverlaps;
    world->contactTest(&probe, cb);
}

// The body lives in this source file, so only code here can instantiate it. On false, hit is left
// as the caller passed it.
template <typename Shape>
bool PhysicsWorld::Impl::Sweep(const Shape& shape, glm::vec3 center, glm::quat orientation, glm::vec3 direction,
                               float maxDistance, std::uint32_t mask, QueryTriggerInteraction triggers, QueryHit& hit,
                               BodyHandle skip, bool skipStartOverlaps) const {
    const float len = glm::length(direction);
    // A maxDistance of zero is allowed here, unlike in Raycast. Writing the test as a negation
    // also turns away NaN, which fails every ordered comparison.
    if (len < 1e-9f || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const btTransform from = ToBt(center, orientation);
    const btTransform to = ToBt(center + dir * maxDistance, orientation);
    Filtered<btCollisionWorld::ClosestConvexResultCallback> cb(from.getOrigin(), to.getOrigin());
    cb.impl = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.skip = ObjectOf(skip);
    if (skipStartOverlaps) {
        // Same pose and filter as the sweep, and run before it: the callback holds a pointer to
        // the list, so the list must be complete when the sweep starts.
        CollectStartOverlaps(shape, from, mask, triggers, cb.skip);
        cb.excluded = &startOverlaps;
    }
    world->convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return false;
    // The fraction runs from 0 at the start to 1 at the end of the path: 0.25 with a maxDistance
    // of 8 gives a distance of 2.
    FillHit(hit, cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * maxDistance);
    return true;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle ignoreBody) const {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    // An infinite ray would have no usable end point and no finite distance to scale the hit
    // fraction by, so a long finite one stands in.
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / len * maxDistance);
    Impl::Filtered<btCollisionWorld::ClosestRayResultCallback> cb(from, to);
    cb.impl = _impl.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.skip = _impl->ObjectOf(ignoreBody);
    _impl->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    _impl->FillHit(hit, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
    return true;
}

// Appends to hits without clearing it, and returns how many entries this call added.
std::size_t PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers, std::vector<QueryHit>& hits) const {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f)) return 0;
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / len * maxDistance);
    const std::size_t first = hits.size();
    struct Callback final : Impl::Filtered<btCollisionWorld::RayResultCallback> {
        std::vector<QueryHit>* out = nullptr;
        btVector3 from, to;
        float maxDistance = 0.0f;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_collisionObject = r.m_collisionObject;
            // Bullet may report the normal in the object's own space. Only the rotation is
            // applied, since a direction has no position to move.
            const btVector3 normal = normalInWorldSpace
                                         ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            QueryHit hit;
            impl->FillHit(hit, r.m_collisionObject, from.lerp(to, r.m_hitFraction), normal,
                          r.m_hitFraction * maxDistance);
            out->push_back(hit);
            // This stays at its starting value of 1 because it is never lowered here. Returning
            // the hit's own fraction instead would shorten the ray and lose bodies farther along.
            return m_closestHitFraction;
        }
    } cb;
    cb.impl = _impl.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &hits;
    cb.from = from;
    cb.to = to;
    cb.maxDistance = maxDistance;
    _impl->world->rayTest(from, to, cb);
    // Bullet reports hits in no particular order. Only the new tail is sorted, nearest first;
    // entries the caller already had keep their places.
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    return hits.size() - first;
}

bool PhysicsWorld::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, glm::vec3 direction,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers, QueryHit& hit,
                           BodyHandle ignoreBody) const {
    // The floor keeps a flat box, with a zero half extent on some axis, from becoming a degenerate
    // shape.
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-5f))));
    // Bullet gives shapes a collision margin by default; zero makes the box sweep with its exact
    // faces and corners.
    box.setMargin(0.0f);
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    return _impl->Sweep(box, center, orientation, direction, maxDistance, layerMask, triggers, hit, ignoreBody, true);
}

bool PhysicsWorld::CapsuleCast(glm::vec3 center, float radius, float height, glm::quat orientation, glm::vec3 direction,
                               float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                               QueryHit& hit, BodyHandle ignoreBody) const {
    // Bullet wants the length between the cap centres, while height here includes both caps:
    // radius 0.5 and height 2 give 1. A height under two radii becomes a sphere.
    btCapsuleShape capsule(std::max(radius, 1e-4f), std::max(height - 2.0f * radius, 0.0f));
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    // Unlike the box, the capsule keeps bodies it already overlaps at the start as candidates.
    return _impl->Sweep(capsule, center, orientation, direction, maxDistance, layerMask, triggers, hit, ignoreBody,
                        false);
}

namespace {

// Triggers stay out: the filter's default.
struct CapsuleContacts final : PhysicsWorld::Impl::Filtered<btCollisionWorld::ContactResultCallback> {
    const btCollisionObject* probe = nullptr;
    // Left null when only the push is wanted; bodies are then not collected.
    std::vector<BodyHandle>* out = nullptr;
    btVector3 deepestPush{0, 0, 0};
    btScalar deepest = 0;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        const bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        if (out && other) {
            // Only the index is known here, so the second field is a placeholder that
            // OverlapCapsule replaces after the test.
            const BodyHandle h{static_cast<std::uint32_t>(other->getUserIndex()), 0};
            bool seen = false;
            for (const auto& x : *out) seen = seen || x.index == h.index;
            if (!seen) out->push_back(h);
        }
        // The normal points from B to A: push the probe along it when it is A.
        const btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Distance is negative in penetration, so its negation is the depth. Of contacts at -0.05
        // and -0.2 the second wins and gives a push of 0.2 along its normal. Pushes are not
        // summed.
        if (-cp.getDistance() > deepest) {
            deepest = -cp.getDistance();
            deepestPush = n * deepest;
        }
        return 0;
    }
};

}  // namespace

// Bodies already listed in out are matched by index and neither added again nor counted.
std::size_t PhysicsWorld::OverlapCapsule(glm::vec3 center, float radius, float height, glm::quat orientation,
                                         std::uint32_t layerMask, std::vector<BodyHandle>& out,
                                         BodyHandle ignoreBody) const {
    Impl& w = *_impl;
    btCapsuleShape capsule(std::max(radius, 1e-4f), std::max(height - 2.0f * radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(ToBt(center, orientation));
    const std::size_t first = out.size();
    CapsuleContacts cb;
    cb.impl = &w;
    cb.probe = &probe;
    cb.out = &out;
    cb.mask = layerMask;
    cb.skip = w.ObjectOf(ignoreBody);
    w.world->contactTest(&probe, cb);
    // Swaps the placeholders for full handles; entries before first belong to the caller and are
    // not touched.
    for (std::size_t i = first; i < out.size(); ++i) out[i] = w.HandleOf(out[i].index);
    return out.size() - first;
}

// Returns the push for the single deepest contact, or zero when nothing is penetrated. With
// several bodies in the way, one push may not free the capsule from them all.
glm::vec3 PhysicsWorld::ComputeCapsulePenetration(glm::vec3 center, float radius, float height, glm::quat orientation,
                                                  std::uint32_t layerMask, BodyHandle ignoreBody) const {
    Impl& w = *_impl;
    btCapsuleShape capsule(std::max(radius, 1e-4f), std::max(height - 2.0f * radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(ToBt(center, orientation));
    CapsuleContacts cb;
    cb.impl = &w;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.skip = w.ObjectOf(ignoreBody);
    w.world->contactTest(&probe, cb);
    return ToGlm(cb.deepestPush);
}

}  // namespace engine::physics
