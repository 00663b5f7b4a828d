#pragma once
// The inside of a PhysicsWorld, shared by the files that implement it (bodies and stepping, contact reports, the
// settle and standing policy, queries). Includes Bullet: never include it outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/physics/PairMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SteppedWorld.h"

namespace engine::physics {
namespace detail {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace detail

struct PhysicsWorld::Impl {
    using PairEntry = detail::PairEntry;

    struct Body {
        std::uint32_t generation = 0;
        bool alive = false;
        std::unique_ptr<btRigidBody> object;
        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        BodyType type = BodyType::Dynamic;
        float mass = 1.0f;
        int layer = 0;
        bool trigger = false;
        bool report = true;
        bool enabled = true;
        bool inWorld = false;
        bool continuous = false;
        bool standing = false;
        bool settleable = false;
        bool settled = false;
        bool wasActive = false;  // awake at the end of the last step
        int liveSlot = -1;       // place in `live`, or -1
        std::uint32_t index = 0;
        float restTime = 0.0f;
        float ccdRadius = 0.1f;
        std::uint64_t userData = 0;
        glm::vec3 linearFactor{1.0f};
        glm::vec3 angularFactor{1.0f};
    };

    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    explicit Impl(const Settings& s);
    ~Impl();

    Body* Get(BodyHandle h) {
        if (h.index >= bodies.size()) return nullptr;
        Body& b = bodies[h.index];
        return (b.alive && b.generation == h.generation) ? &b : nullptr;
    }
    const Body* Get(BodyHandle h) const { return const_cast<Impl*>(this)->Get(h); }
    Body& Require(BodyHandle h) {
        Body* b = Get(h);
        if (!b) throw ArgumentError("body", "stale or null body handle");
        return *b;
    }
    const Body& Require(BodyHandle h) const { return const_cast<Impl*>(this)->Require(h); }

    BodyHandle HandleOf(std::uint32_t index) const { return {index, bodies[index].generation}; }

    static Impl* Owner(const btCollisionObject* o) { return static_cast<Impl*>(o->getUserPointer()); }
    Body* BodyOf(const btCollisionObject* o) {
        if (!o || Owner(o) != this) return nullptr;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        return index < bodies.size() && bodies[index].alive ? &bodies[index] : nullptr;
    }
    std::uint32_t IndexOf(const btCollisionObject* o) const { return static_cast<std::uint32_t>(o->getUserIndex()); }
    const btCollisionObject* ObjectOf(BodyHandle h) const {
        const Body* b = Get(h);
        return b ? b->object.get() : nullptr;
    }

    BodyType EffectiveType(const Body& b) const { return b.settled ? BodyType::Static : b.type; }
    bool IgnoresLayers(int a, int b) const { return (ignore[static_cast<std::size_t>(a)] >> b) & 1u; }

    // Bodies in and out of the world (PhysicsWorld.cpp).
    void BuildShape(Body& b, std::span<const ShapeSettings> shapes);
    // Mass, flags and activation for the body's type; the body is out of the world here.
    void ApplyType(Body& b);
    void ApplyContinuous(Body& b);
    void AddToWorld(Body& b);
    // Keeps `live` listing exactly the dynamic, unsettled bodies in the world: the only ones a step can move.
    void Track(Body& b);
    // Puts a body back into the world after a change of its static flag, so Bullet files it with the static or the
    // moving bodies and its broadphase pairs are asked of the filter again (static pairs then drop out). Contacts
    // let go on the way are only held, not reported as ended: they form again in the next step.
    void Rejoin(Body& b);
    // Removes a body; its contacts are dropped without exit reports.
    void RemoveFromWorld(Body& b, std::uint32_t index);
    // Removes and re-adds a body after a type change; contacts that re-form within the step report nothing.
    template <typename Change>
    void Rebuild(Body& b, Change&& change) {
        const bool wasIn = b.inWorld;
        if (wasIn) {
            world->removeRigidBody(b.object.get());
            b.inWorld = false;
        }
        change();
        if (wasIn) AddToWorld(b);
        Track(b);
    }

    // Contact reports (PhysicsWorldContacts.cpp).
    void DropPairsOf(std::uint32_t index);
    void RemoveStay(PairEntry& e);
    static void OnContactStarted(btPersistentManifold* const& manifold);
    static void OnContactEnded(btPersistentManifold* const& manifold);
    void ContactChanged(btPersistentManifold* manifold, int delta);
    void EmitEvents();
    void Push(ContactEventType type, std::uint32_t lo, std::uint32_t hi, const PairEntry& e);

    // Which pairs may collide, standing groups and settling (PhysicsWorldSettling.cpp).
    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1);
    // A standing body leaves its group when something that moves touches it; the ground does not count.
    void NoteStandingContact(Body& self, std::uint32_t index, const Body& other);
    void LeaveStanding(Body& b, std::uint32_t index);
    // Adds the broadphase pairs a body is now allowed to have (the pair cache only asks the filter on first overlap).
    void AddAllowedPairs(Body& b);
    // Drops pairs the filter no longer allows and adds the ones it now allows.
    void RefilterAll();
    void ProcessLeaving();
    void Settle(Body& b);
    void Unsettle(Body& b);
    void AfterSubstep();
    void AfterStep();

    // Queries (PhysicsWorldQueries.cpp).
    bool QueryAccepts(const btCollisionObject* o, std::uint32_t mask, QueryTriggerInteraction triggers,
                      const btCollisionObject* skip) const;
    // A query callback that sees only the layers of its mask, triggers only when asked, and never the skipped body.
    template <typename Base>
    struct Filtered : Base {
        using Base::Base;
        const Impl* impl = nullptr;
        std::uint32_t mask = 0;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
        const btCollisionObject* skip = nullptr;
        // Also never seen, when set: bodies the query's shape already overlapped where it started.
        const std::vector<const btCollisionObject*>* excluded = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (excluded && std::find(excluded->begin(), excluded->end(), o) != excluded->end()) return false;
            return impl->QueryAccepts(o, mask, triggers, skip);
        }
    };
    void FillHit(QueryHit& hit, const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                 float distance) const;
    // Fills startOverlaps with the accepted bodies that the shape, at the pose, penetrates (touching is not enough).
    void CollectStartOverlaps(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                              QueryTriggerInteraction triggers, const btCollisionObject* skip) const;
    // The nearest hit of the shape swept from center along direction; with skipStartOverlaps, bodies the shape
    // already penetrates at the start are not seen.
    template <typename Shape>
    bool Sweep(const Shape& shape, glm::vec3 center, glm::quat orientation, glm::vec3 direction, float maxDistance,
               std::uint32_t mask, QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle skip,
               bool skipStartOverlaps) const;

    Settings settings;
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<detail::ParkingDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<detail::SteppedWorld> world;
    Filter filter;
    std::array<std::uint32_t, 32> ignore{};
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    detail::PairMap pairs;
    std::vector<std::uint64_t> dirty;
    std::vector<std::uint64_t> stays;
    std::vector<std::uint64_t> dropScratch;
    std::vector<std::uint32_t> leaving;
    std::vector<std::uint32_t> live;
    std::vector<std::uint32_t> settling;
    std::vector<btRigidBody*> resting;  // asleep for a whole step: candidates for leaving the substeps
    std::vector<BodyHandle> moved;
    std::vector<ContactEvent> events;
    mutable std::vector<const btCollisionObject*> startOverlaps;
    std::uint64_t steps = 0;
    bool suppress = false;
    bool holding = false;
};

}  // namespace engine::physics
