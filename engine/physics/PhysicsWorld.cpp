#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Errors.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(glm::vec3 p, glm::quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Exposes the single-substep entry point so one fixed step runs an exact number of substeps with forces kept
// across all of them (stepSimulation's accumulator can turn 0.02 / (1/150) into two substeps).
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Static and kinematic bodies only move by a teleport, which updates their box at once; sleeping ones do not
    // move. So a substep refreshes the awake moving bodies only, not every body in the world.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive()) updateSingleAabb(body);
    }

    template <typename AfterSubstep>
    void StepFixed(btScalar substep, int substeps, AfterSubstep&& afterSubstep) {
        saveKinematicState(substep * btScalar(substeps));
        applyGravity();
        for (int i = 0; i < substeps; ++i) {
            internalSingleStepSimulation(substep);
            afterSubstep();
        }
        clearForces();
    }
};

struct PairEntry {
    std::uint64_t key = 0;  // 0 marks an empty slot
    int touching = 0;       // manifolds of this pair that hold contact points
    bool reported = false;  // the enter event has been produced
    bool dirty = false;
    int stayIndex = -1;
    std::uint64_t enteredStep = 0;
    std::size_t keyIndex = 0;  // slot in PairMap's key list
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // on the higher slot, pointing towards the lower one
    glm::vec3 relativeVelocity{0.0f};
};

// Open-addressing map from a body pair to its contact state, with a dense list of its keys so a walk over the
// pairs costs their number, not the table's size; no allocation once grown.
class PairMap {
public:
    PairMap() {
        _entries.resize(1024);
        _keys.reserve(512);
    }

    PairEntry* Find(std::uint64_t key) {
        std::size_t i = Slot(key);
        while (_entries[i].key != 0) {
            if (_entries[i].key == key) return &_entries[i];
            i = (i + 1) & (_entries.size() - 1);
        }
        return nullptr;
    }

    PairEntry& FindOrAdd(std::uint64_t key) {
        if ((_count + 1) * 2 > _entries.size()) Grow();
        std::size_t i = Slot(key);
        while (_entries[i].key != 0) {
            if (_entries[i].key == key) return _entries[i];
            i = (i + 1) & (_entries.size() - 1);
        }
        _entries[i] = PairEntry{};
        _entries[i].key = key;
        _entries[i].keyIndex = _keys.size();
        _keys.push_back(key);
        ++_count;
        return _entries[i];
    }

    // Backward-shift deletion keeps probe chains intact without tombstones.
    void Erase(std::uint64_t key) {
        const std::size_t mask = _entries.size() - 1;
        std::size_t i = Slot(key);
        while (_entries[i].key != key) {
            if (_entries[i].key == 0) return;
            i = (i + 1) & mask;
        }
        const std::size_t listed = _entries[i].keyIndex;
        const std::uint64_t last = _keys.back();
        _keys[listed] = last;
        _keys.pop_back();
        if (last != key) Find(last)->keyIndex = listed;
        std::size_t hole = i;
        std::size_t j = i;
        for (;;) {
            j = (j + 1) & mask;
            if (_entries[j].key == 0) break;
            const std::size_t home = Slot(_entries[j].key);
            const bool movable = (hole <= j) ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                _entries[hole] = _entries[j];
                hole = j;
            }
        }
        _entries[hole] = PairEntry{};
        --_count;
    }

    const std::vector<std::uint64_t>& keys() const { return _keys; }

    void Reserve(std::size_t pairs) {
        while (pairs * 2 > _entries.size()) Grow();
        _keys.reserve(pairs);
    }

private:
    std::size_t Slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (_entries.size() - 1);
    }
    void Grow() {
        std::vector<PairEntry> old(_entries.size() * 2);
        old.swap(_entries);
        for (const auto& e : old) {
            if (e.key == 0) continue;
            std::size_t i = Slot(e.key);
            while (_entries[i].key != 0) i = (i + 1) & (_entries.size() - 1);
            _entries[i] = e;
        }
    }

    std::vector<PairEntry> _entries;
    std::vector<std::uint64_t> _keys;
    std::size_t _count = 0;
};

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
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

    explicit Impl(const Settings& s) : settings(s) {
        if (s.substeps < 1) throw ArgumentOutOfRangeError("substeps");
        if (!(s.fixedStep > 0.0f)) throw ArgumentOutOfRangeError("fixedStep");
        dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), &configuration);
        world->setGravity(ToBt(s.gravity));
        world->getSolverInfo().m_numIterations = s.solverIterations;
        // Only awake bodies move on their own; SetPose and the world changes update the others' boxes by hand.
        world->setForceUpdateAllAabbs(false);
        filter.impl = this;
        world->getPairCache()->setOverlapFilterCallback(&filter);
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
        moved.reserve(256);
    }

    ~Impl() {
        suppress = true;
        for (auto& b : bodies)
            if (b.alive && b.inWorld) world->removeRigidBody(b.object.get());
        // Manifolds of this world must not reach it through the process-wide callbacks once it is gone.
        world.reset();
    }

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

    BodyType EffectiveType(const Body& b) const { return b.settled ? BodyType::Static : b.type; }

    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) {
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

    bool IgnoresLayers(int a, int b) const { return (ignore[static_cast<std::size_t>(a)] >> b) & 1u; }

    void BuildShape(Body& b, std::span<const ShapeSettings> shapes) {
        if (shapes.empty()) throw ArgumentError("shapes", "a body needs at least one shape");
        b.children.clear();
        b.shape.reset();
        auto make = [](const ShapeSettings& s) -> std::unique_ptr<btCollisionShape> {
            if (s.type == ShapeType::Box) {
                const glm::vec3 h = glm::max(s.halfExtents, glm::vec3(1e-4f));
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                // Keep the default margin from eating thin boxes whole.
                box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
                return box;
            }
            const float r = std::max(s.radius, 1e-4f);
            const float cylinder = std::max(s.height - 2.0f * r, 0.0f);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        };
        // A shape within rounding of the body's own frame needs no compound around it.
        const bool simple = shapes.size() == 1 && glm::dot(shapes[0].center, shapes[0].center) < 1e-12f &&
                            std::abs(shapes[0].rotation.w) > 1.0f - 1e-6f;
        float smallest = 1e9f;
        for (const auto& s : shapes)
            smallest = std::min(smallest, s.type == ShapeType::Box ? std::min({s.halfExtents.x, s.halfExtents.y,
                                                                                s.halfExtents.z})
                                                                   : s.radius);
        b.ccdRadius = std::max(smallest * 0.8f, 1e-3f);
        if (simple) {
            b.shape = make(shapes[0]);
            return;
        }
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        for (const auto& s : shapes) {
            b.children.push_back(make(s));
            compound->addChildShape(ToBt(s.center, s.rotation), b.children.back().get());
        }
        b.shape = std::move(compound);
    }

    // Mass, flags and activation for the body's type; the body is out of the world here.
    void ApplyType(Body& b) {
        btRigidBody& o = *b.object;
        int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (b.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(b.mass, inertia);
            o.setMassProps(b.mass, inertia);
            o.setCollisionFlags(flags);
            o.updateInertiaTensor();
            o.forceActivationState(ACTIVE_TAG);
            o.setDeactivationTime(0);
        } else {
            o.setMassProps(0, btVector3(0, 0, 0));
            if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            o.setLinearVelocity(btVector3(0, 0, 0));
            o.setAngularVelocity(btVector3(0, 0, 0));
            o.forceActivationState(b.type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        o.setLinearFactor(ToBt(b.linearFactor));
        o.setAngularFactor(ToBt(b.angularFactor));
        ApplyContinuous(b);
        b.settled = false;
        b.restTime = 0.0f;
    }

    void ApplyContinuous(Body& b) {
        if (b.continuous && b.type == BodyType::Dynamic) {
            b.object->setCcdMotionThreshold(b.ccdRadius);
            b.object->setCcdSweptSphereRadius(b.ccdRadius * 0.5f);
        } else {
            b.object->setCcdMotionThreshold(0);
        }
    }

    void AddToWorld(Body& b) {
        if (b.inWorld || !b.enabled) return;
        world->addRigidBody(b.object.get(), 1, -1);
        if (b.type == BodyType::Dynamic) b.object->setGravity(world->getGravity());
        b.inWorld = true;
        Track(b);
    }

    // Keeps `live` listing exactly the dynamic, unsettled bodies in the world: the only ones a step can move.
    void Track(Body& b) {
        const bool want = b.alive && b.inWorld && b.type == BodyType::Dynamic && !b.settled;
        if (want == (b.liveSlot >= 0)) return;
        if (want) {
            b.liveSlot = static_cast<int>(live.size());
            live.push_back(b.index);
            return;
        }
        const std::uint32_t last = live.back();
        live[static_cast<std::size_t>(b.liveSlot)] = last;
        bodies[last].liveSlot = b.liveSlot;
        live.pop_back();
        b.liveSlot = -1;
        b.wasActive = false;
    }

    // Puts a body back into the world after a change of its static flag, so Bullet files it with the static or the
    // moving bodies and its broadphase pairs are asked of the filter again (static pairs then drop out). Contacts
    // let go on the way are only held, not reported as ended: they form again in the next step.
    void Rejoin(Body& b) {
        if (!b.inWorld) return;
        holding = true;
        world->removeRigidBody(b.object.get());
        world->addRigidBody(b.object.get(), 1, -1);
        holding = false;
        Track(b);
    }

    // Removes a body; its contacts are dropped without exit reports.
    void RemoveFromWorld(Body& b, std::uint32_t index) {
        if (!b.inWorld) return;
        suppress = true;
        world->removeRigidBody(b.object.get());
        suppress = false;
        b.inWorld = false;
        Track(b);
        DropPairsOf(index);
    }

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

    void DropPairsOf(std::uint32_t index) {
        dropScratch.clear();
        for (std::uint64_t key : pairs.keys())
            if (std::uint32_t(key >> 32) == index || std::uint32_t(key & 0xffffffffu) == index)
                dropScratch.push_back(key);
        for (std::uint64_t key : dropScratch) {
            if (PairEntry* e = pairs.Find(key); e && e->stayIndex >= 0) RemoveStay(*e);
            pairs.Erase(key);
        }
        std::erase_if(dirty, [&](std::uint64_t key) { return pairs.Find(key) == nullptr; });
    }

    void RemoveStay(PairEntry& e) {
        const int i = e.stayIndex;
        const std::uint64_t last = stays.back();
        stays[static_cast<std::size_t>(i)] = last;
        stays.pop_back();
        if (last != e.key)
            if (PairEntry* moved = pairs.Find(last)) moved->stayIndex = i;
        e.stayIndex = -1;
    }

    static void OnContactStarted(btPersistentManifold* const& manifold) {
        Impl* impl = Owner(manifold->getBody0());
        if (impl && impl == Owner(manifold->getBody1())) impl->ContactChanged(manifold, +1);
    }
    static void OnContactEnded(btPersistentManifold* const& manifold) {
        Impl* impl = Owner(manifold->getBody0());
        if (impl && impl == Owner(manifold->getBody1())) impl->ContactChanged(manifold, -1);
    }

    void ContactChanged(btPersistentManifold* manifold, int delta) {
        if (suppress) return;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        Body* a = BodyOf(o0);
        Body* b = BodyOf(o1);
        if (!a || !b) return;
        if (holding) {
            if (PairEntry* held = pairs.Find(PairKey(IndexOf(o0), IndexOf(o1))))
                held->touching = std::max(0, held->touching + delta);
            return;
        }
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

    // A standing body leaves its group when something that moves touches it; the ground does not count.
    void NoteStandingContact(Body& self, std::uint32_t index, const Body& other) {
        if (!self.standing || other.trigger || self.trigger) return;
        if (other.standing || EffectiveType(other) == BodyType::Static) return;
        self.standing = false;
        leaving.push_back(index);
    }

    void LeaveStanding(Body& b, std::uint32_t index) {
        if (!b.standing) return;
        b.standing = false;
        leaving.push_back(index);
    }

    struct PairAdder final : btBroadphaseAabbCallback {
        Impl* impl = nullptr;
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

    // Adds the broadphase pairs a body is now allowed to have (the pair cache only asks the filter on first overlap).
    void AddAllowedPairs(Body& b) {
        if (!b.inWorld) return;
        btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
        if (!proxy) return;
        PairAdder adder;
        adder.impl = this;
        adder.self = proxy;
        broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, adder);
    }

    // Drops pairs the filter no longer allows and adds the ones it now allows.
    void RefilterAll() {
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

    void ProcessLeaving() {
        for (std::size_t i = 0; i < leaving.size(); ++i) {
            Body& b = bodies[leaving[i]];
            if (!b.alive) continue;
            AddAllowedPairs(b);
            if (b.type == BodyType::Dynamic) b.object->activate(true);
        }
        leaving.clear();
    }

    void Settle(Body& b) {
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

    void Unsettle(Body& b) {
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

    void AfterSubstep() {
        if (!leaving.empty()) ProcessLeaving();
    }

    void AfterStep() {
        const float wake = settings.standingWakeSpeed;
        moved.clear();
        settling.clear();
        for (std::uint32_t i : live) {
            Body& b = bodies[i];
            btRigidBody& o = *b.object;
            const bool active = o.isActive();
            // Awake now or until this step: its pose changed (a body that fell asleep gets one last write).
            if (active || b.wasActive) moved.push_back(HandleOf(i));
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
            }
        }
        if (!leaving.empty()) ProcessLeaving();
        EmitEvents();
        // After the reports, so contacts this step began are reported before settling holds them.
        for (std::uint32_t i : settling)
            if (bodies[i].alive && !bodies[i].settled) Settle(bodies[i]);
    }

    void EmitEvents() {
        events.clear();
        for (std::uint64_t key : dirty) {
            PairEntry* e = pairs.Find(key);
            if (!e) continue;
            e->dirty = false;
            const auto lo = std::uint32_t(key >> 32);
            const auto hi = std::uint32_t(key & 0xffffffffu);
            const bool trigger = bodies[lo].trigger || bodies[hi].trigger;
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
            if (e->enteredStep == steps + 1) continue;
            Push(ContactEventType::TriggerStay, std::uint32_t(stays[i] >> 32), std::uint32_t(stays[i] & 0xffffffffu),
                 *e);
        }
    }

    void Push(ContactEventType type, std::uint32_t lo, std::uint32_t hi, const PairEntry& e) {
        ContactEvent ev;
        ev.type = type;
        ev.point = e.point;
        ev.normal = e.normal;
        ev.relativeVelocity = e.relativeVelocity;
        std::uint32_t a = lo;
        std::uint32_t b = hi;
        const bool triggerEvent = type == ContactEventType::TriggerEnter || type == ContactEventType::TriggerStay ||
                                  type == ContactEventType::TriggerExit;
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

    bool QueryAccepts(const btCollisionObject* o, std::uint32_t mask, QueryTriggerInteraction triggers,
                      const btCollisionObject* skip) const {
        if (o == skip) return false;
        const Body* b = const_cast<Impl*>(this)->BodyOf(o);
        if (!b) return false;
        if (((mask >> b->layer) & 1u) == 0) return false;
        return !b->trigger || triggers == QueryTriggerInteraction::Collide;
    }

    // A query callback that sees only the layers of its mask, triggers only when asked, and never the skipped body.
    template <typename Base>
    struct Filtered : Base {
        using Base::Base;
        const Impl* impl = nullptr;
        std::uint32_t mask = 0;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
        const btCollisionObject* skip = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                                      skip);
        }
    };

    const btCollisionObject* ObjectOf(BodyHandle h) const {
        const Body* b = Get(h);
        return b ? b->object.get() : nullptr;
    }

    void FillHit(QueryHit& hit, const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                 float distance) const {
        const auto index = IndexOf(o);
        hit.body = HandleOf(index);
        hit.userData = bodies[index].userData;
        hit.point = ToGlm(point);
        hit.normal = ToGlm(normal);
        hit.distance = distance;
    }

    template <typename Shape>
    bool Sweep(const Shape& shape, glm::vec3 center, glm::quat orientation, glm::vec3 direction, float maxDistance,
               std::uint32_t mask, QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle skip) const {
        const float len = glm::length(direction);
        if (len < 1e-9f || !(maxDistance >= 0.0f)) return false;
        const glm::vec3 dir = direction / len;
        const btTransform from = ToBt(center, orientation);
        const btTransform to = ToBt(center + dir * maxDistance, orientation);
        Filtered<btCollisionWorld::ClosestConvexResultCallback> cb(from.getOrigin(), to.getOrigin());
        cb.impl = this;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.skip = ObjectOf(skip);
        world->convexSweepTest(&shape, from, to, cb);
        if (!cb.hasHit()) return false;
        FillHit(hit, cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                cb.m_closestHitFraction * maxDistance);
        return true;
    }

    Settings settings;
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SteppedWorld> world;
    Filter filter;
    std::array<std::uint32_t, 32> ignore{};
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    PairMap pairs;
    std::vector<std::uint64_t> dirty;
    std::vector<std::uint64_t> stays;
    std::vector<std::uint64_t> dropScratch;
    std::vector<std::uint32_t> leaving;
    std::vector<std::uint32_t> live;
    std::vector<std::uint32_t> settling;
    std::vector<BodyHandle> moved;
    std::vector<ContactEvent> events;
    std::uint64_t steps = 0;
    bool suppress = false;
    bool holding = false;
};

PhysicsWorld::PhysicsWorld(const Settings& settings) : _impl(std::make_unique<Impl>(settings)) {}
PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Settings& PhysicsWorld::settings() const { return _impl->settings; }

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
    }
    Impl::Body& b = w.bodies[index];
    b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
    b.alive = true;
    b.index = index;
    b.liveSlot = -1;
    b.wasActive = false;
    b.type = s.type;
    b.mass = s.type == BodyType::Dynamic ? s.mass : std::max(s.mass, 0.0f);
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
    w.ApplyType(b);
    w.AddToWorld(b);
    ++w.liveCount;
    return {index, b.generation};
}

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

bool PhysicsWorld::IsValid(BodyHandle h) const { return _impl->Get(h) != nullptr; }
std::size_t PhysicsWorld::bodyCount() const { return _impl->liveCount; }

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
        if (b.type == BodyType::Dynamic && !b.settled) b.object->activate(true);
    } else {
        _impl->RemoveFromWorld(b, h.index);
    }
}

bool PhysicsWorld::IsEnabled(BodyHandle h) const { return _impl->Require(h).enabled; }

Pose PhysicsWorld::GetPose(BodyHandle h) const {
    const btTransform& t = _impl->Require(h).object->getWorldTransform();
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

void PhysicsWorld::SetPose(BodyHandle h, const Pose& pose) {
    Impl::Body& b = _impl->Require(h);
    btRigidBody& o = *b.object;
    const btTransform t = ToBt(pose.position, pose.rotation);
    o.setWorldTransform(t);
    if (b.type != BodyType::Kinematic) o.setInterpolationWorldTransform(t);
    if (b.inWorld) {
        _impl->world->updateSingleAabb(&o);
        if (b.type == BodyType::Dynamic && !b.settled) o.activate(true);
    }
}

void PhysicsWorld::SetShapes(BodyHandle h, std::span<const ShapeSettings> shapes) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    w.Rebuild(b, [&] {
        w.BuildShape(b, shapes);
        b.object->setCollisionShape(b.shape.get());
        w.ApplyType(b);
    });
}

void PhysicsWorld::SetType(BodyHandle h, BodyType type) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.type == type && !b.settled) return;
    w.Rebuild(b, [&] {
        b.type = type;
        w.ApplyType(b);
    });
}

BodyType PhysicsWorld::GetType(BodyHandle h) const { return _impl->Require(h).type; }

void PhysicsWorld::SetMass(BodyHandle h, float mass) {
    if (!(mass > 0.0f)) throw ArgumentOutOfRangeError("mass");
    Impl::Body& b = _impl->Require(h);
    b.mass = mass;
    if (b.type == BodyType::Dynamic && !b.settled) {
        btVector3 inertia(0, 0, 0);
        b.shape->calculateLocalInertia(mass, inertia);
        b.object->setMassProps(mass, inertia);
        b.object->updateInertiaTensor();
    }
}

float PhysicsWorld::GetMass(BodyHandle h) const { return _impl->Require(h).mass; }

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

bool PhysicsWorld::IsTrigger(BodyHandle h) const { return _impl->Require(h).trigger; }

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
    for (int i = array.size() - 1; i >= 0; --i) {
        btBroadphasePair& p = array[i];
        if ((p.m_pProxy0->m_clientObject == b.object.get() || p.m_pProxy1->m_clientObject == b.object.get()) &&
            !w.PairAllowed(static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject),
                           static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject)))
            cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, w.dispatcher.get());
    }
    w.AddAllowedPairs(b);
}

int PhysicsWorld::GetLayer(BodyHandle h) const { return _impl->Require(h).layer; }

void PhysicsWorld::SetContinuous(BodyHandle h, bool continuous) {
    Impl::Body& b = _impl->Require(h);
    b.continuous = continuous;
    _impl->ApplyContinuous(b);
}

void PhysicsWorld::SetReportContacts(BodyHandle h, bool report) { _impl->Require(h).report = report; }
void PhysicsWorld::SetUserData(BodyHandle h, std::uint64_t userData) { _impl->Require(h).userData = userData; }
std::uint64_t PhysicsWorld::GetUserData(BodyHandle h) const { return _impl->Require(h).userData; }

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
    if (glm::dot(v, v) > 0.0f) b.object->activate(true);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 v) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return;
    _impl->Unsettle(b);
    b.object->setAngularVelocity(ToBt(v));
    if (glm::dot(v, v) > 0.0f) b.object->activate(true);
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
    switch (mode) {
        case ForceMode::Force: o.applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: o.applyForce(ToBt(force * b.mass), rel); break;
        case ForceMode::Impulse: o.applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: o.applyImpulse(ToBt(force * b.mass), rel); break;
    }
    o.activate(true);
}

void PhysicsWorld::AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode) {
    Impl& w = *_impl;
    Impl::Body& b = w.Require(h);
    if (b.type != BodyType::Dynamic) return;
    w.Unsettle(b);
    w.LeaveStanding(b, h.index);
    btRigidBody& o = *b.object;
    switch (mode) {
        case ForceMode::Force: o.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: o.applyTorque(o.getInvInertiaTensorWorld().inverse() * ToBt(torque)); break;
        case ForceMode::Impulse: o.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            o.applyTorqueImpulse(o.getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
    }
    o.activate(true);
}

void PhysicsWorld::WakeUp(BodyHandle h) {
    Impl::Body& b = _impl->Require(h);
    if (b.type != BodyType::Dynamic) return;
    _impl->Unsettle(b);
    b.object->activate(true);
}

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

void PhysicsWorld::SetSettleable(BodyHandle h, bool settleable) {
    Impl::Body& b = _impl->Require(h);
    b.settleable = settleable;
    b.restTime = 0.0f;
    if (!settleable) _impl->Unsettle(b);
}

bool PhysicsWorld::IsSettled(BodyHandle h) const { return _impl->Require(h).settled; }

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

bool PhysicsWorld::IsStanding(BodyHandle h) const { return _impl->Require(h).standing; }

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

void PhysicsWorld::Step() {
    Impl& w = *_impl;
    const btScalar sub = w.settings.fixedStep / btScalar(w.settings.substeps);
    w.world->StepFixed(sub, w.settings.substeps, [&w] { w.AfterSubstep(); });
    w.AfterStep();
    ++w.steps;
}

void PhysicsWorld::Prewarm() {
    Impl& w = *_impl;
    w.world->updateAabbs();
    w.world->computeOverlappingPairs();
    w.pairs.Reserve(w.bodies.size() * 4);
    w.dirty.reserve(w.bodies.size() * 4);
    w.events.reserve(w.bodies.size() * 4);
    w.stays.reserve(w.bodies.size());
    w.leaving.reserve(w.bodies.size());
    w.dropScratch.reserve(w.bodies.size() * 4);
    w.live.reserve(w.bodies.size());
    w.settling.reserve(w.bodies.size());
    w.moved.reserve(w.bodies.size());
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return _impl->events; }
const std::vector<BodyHandle>& PhysicsWorld::movedBodies() const { return _impl->moved; }
std::uint64_t PhysicsWorld::stepCount() const { return _impl->steps; }

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle ignoreBody) const {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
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

std::size_t PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggerInteraction triggers,
                                     std::vector<QueryHit>& hits) const {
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
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            QueryHit hit;
            impl->FillHit(hit, r.m_collisionObject, from.lerp(to, r.m_hitFraction), normal,
                          r.m_hitFraction * maxDistance);
            out->push_back(hit);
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
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    return hits.size() - first;
}

bool PhysicsWorld::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, glm::vec3 direction,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                           QueryHit& hit, BodyHandle ignoreBody) const {
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-5f))));
    box.setMargin(0.0f);
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    return _impl->Sweep(box, center, orientation, direction, maxDistance, layerMask, triggers, hit, ignoreBody);
}

bool PhysicsWorld::CapsuleCast(glm::vec3 center, float radius, float height, glm::quat orientation,
                               glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle ignoreBody) const {
    btCapsuleShape capsule(std::max(radius, 1e-4f), std::max(height - 2.0f * radius, 0.0f));
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    return _impl->Sweep(capsule, center, orientation, direction, maxDistance, layerMask, triggers, hit, ignoreBody);
}

namespace {

// Triggers stay out: the filter's default.
struct CapsuleContacts final : PhysicsWorld::Impl::Filtered<btCollisionWorld::ContactResultCallback> {
    const btCollisionObject* probe = nullptr;
    std::vector<BodyHandle>* out = nullptr;
    btVector3 deepestPush{0, 0, 0};
    btScalar deepest = 0;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        const bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        if (out && other) {
            const BodyHandle h{static_cast<std::uint32_t>(other->getUserIndex()), 0};
            bool seen = false;
            for (const auto& x : *out) seen = seen || x.index == h.index;
            if (!seen) out->push_back(h);
        }
        // The normal points from B to A: push the probe along it when it is A.
        const btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        if (-cp.getDistance() > deepest) {
            deepest = -cp.getDistance();
            deepestPush = n * deepest;
        }
        return 0;
    }
};

}  // namespace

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
    for (std::size_t i = first; i < out.size(); ++i) out[i] = w.HandleOf(out[i].index);
    return out.size() - first;
}

glm::vec3 PhysicsWorld::ComputeCapsulePenetration(glm::vec3 center, float radius, float height,
                                                  glm::quat orientation, std::uint32_t layerMask,
                                                  BodyHandle ignoreBody) const {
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
