#pragma once
// A Bullet world stepped an exact number of substeps per fixed step, whose per-substep cost follows the bodies
// that can move rather than every body in it: static bodies and bodies at rest among static ones are kept off the
// lists Bullet walks in each substep. Bullet only (no engine types), so a plain Bullet program can use it as well.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

namespace engine::physics::detail {

// A collision dispatcher whose contact manifolds can be set aside (parked) and brought back as they were, so the
// contacts of a body at rest keep their points and impulses while no substep looks at them.
class ParkingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void Park(btPersistentManifold& m) {
        const int i = m.m_index1a;
        const int last = m_manifoldsPtr.size() - 1;
        m_manifoldsPtr.swap(i, last);
        m_manifoldsPtr[i]->m_index1a = i;
        m_manifoldsPtr.pop_back();
        m.m_index1a = -1;
    }
    void Unpark(btPersistentManifold& m) {
        m.m_index1a = m_manifoldsPtr.size();
        m_manifoldsPtr.push_back(&m);
    }
};

// Body lists, as this world keeps them:
// - moving bodies (Bullet's non-static list): the awake dynamic bodies and the ones that fell asleep near
//   something that is not static;
// - static bodies live in the broadphase only: Bullet's island and kinematic passes skip them anyway;
// - dormant bodies: dynamic bodies asleep with only static neighbours. They are off both lists and their pairs
//   (with their contact manifolds, points and impulses kept) are parked outside the pair cache, so the substeps do
//   not see them at all. A new pair with anything that is not static (a moving body coming close, a kinematic body,
//   a trigger) brings one back before the next collision pass, pairs and all; so do Wake and any change of a static
//   body around it. Brought back, it is exactly as asleep as before and Bullet's own rules wake it.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(ParkingDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _parking(dispatcher) {
        _filter.world = this;
        getPairCache()->setOverlapFilterCallback(&_filter);
        // The tree of resting boxes is re-balanced here, with a bounded number of passes (see below).
        _dbvt = dynamic_cast<btDbvtBroadphase*>(broadphase);
        if (_dbvt) {
            _fixedUpdates = _dbvt->m_fupdates;
            _dbvt->m_fupdates = 0;
        }
        _reviving.reserve(64);
    }

    // The broadphase pair filter; this world wraps it (null: Bullet's group and mask test).
    void SetPairFilter(btOverlapFilterCallback* filter) { _filter.inner = filter; }

    // The bodies a substep moves or looks at; settled and dormant ones are not in it.
    const btAlignedObjectArray<btRigidBody*>& movingBodies() const { return m_nonStaticRigidBodies; }

    static bool IsDormant(const btCollisionObject& o) {
        return !o.isStaticObject() && o.getWorldArrayIndex() < 0 && o.getBroadphaseHandle() != nullptr;
    }

    template <typename AfterSubstep>
    void StepFixed(btScalar substep, int substeps, AfterSubstep&& afterSubstep) {
        FlushRevivals();
        saveKinematicState(substep * btScalar(substeps));
        applyGravity();
        for (int i = 0; i < substeps; ++i) {
            internalSingleStepSimulation(substep);
            afterSubstep();
        }
        clearForces();
    }

    // Brings a dormant body back (nothing for any other) and activates it.
    void Wake(btRigidBody& body) {
        Revive(body);
        body.activate(true);
    }

    // Takes a sleeping dynamic body off the step when all its pairs are with static bodies; false (and nothing
    // done) otherwise. Its pairs are parked; a stale one (whose boxes no longer meet) is dropped, which may end
    // a contact.
    bool MakeDormant(btRigidBody& body) {
        btBroadphaseProxy* self = body.getBroadphaseHandle();
        if (!self || body.getWorldArrayIndex() < 0 || body.isStaticOrKinematicObject()) return false;
        if (body.getActivationState() != ISLAND_SLEEPING || !body.hasContactResponse()) return false;
        NeighbourCheck check;
        check.cache = getPairCache();
        check.self = self;
        getBroadphase()->aabbTest(self->m_aabbMin, self->m_aabbMax, check);
        if (check.movingNeighbour) return false;
        PairParker parker;
        parker.world = this;
        parker.self = self;
        getBroadphase()->aabbTest(self->m_aabbMin, self->m_aabbMax, parker);
        getPairCache()->removeOverlappingPairsContainingProxy(self, m_dispatcher1);
        m_nonStaticRigidBodies.remove(&body);
        Hide(body);
        return true;
    }

    // Brings back the dormant bodies whose boxes overlap the object's box (before a static body is moved or
    // rebuilt, so its contacts with them end or go on as they would with those bodies merely asleep).
    void ReviveAround(const btCollisionObject& o) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy) return;
        DormantFinder finder;
        finder.world = this;
        getBroadphase()->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, finder);
        FlushRevivals();
    }

    // Static and kinematic bodies only move by a teleport, which updates their box at once; sleeping ones do not
    // move. So a substep refreshes the awake moving bodies only, not every body in the world.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive()) updateSingleAabb(body);
    }

    // After any box joins the tree of resting boxes, Bullet re-balances that tree by a hundredth of its leaves per
    // pass until it has been through all of them; with every box that ever came to rest in it, that grows with a
    // long trail and outweighs the substep's own work. The same passes in the same order while Bullet's share is
    // at most MAX_RESTING_TREE_PASSES, so worlds of up to about 1500 resting boxes see no difference at all. Beyond
    // that each pass walks a tree too big for the cache, and a long chain adds a box to it every few substeps: a
    // few passes keep it balanced enough for the moving boxes' queries (fewer let those queries slow down).
    void computeOverlappingPairs() override {
        if (_dbvt && _dbvt->m_fixedleft > 0) {
            const int wanted = 1 + (_dbvt->m_sets[1].m_leaves * _fixedUpdates) / 100;
            const int passes = wanted <= MAX_RESTING_TREE_PASSES ? wanted : LARGE_RESTING_TREE_PASSES;
            // The broadphase itself still makes one pass (its share is set to none).
            if (passes > 1) _dbvt->m_sets[1].optimizeIncremental(passes - 1);
            _dbvt->m_fixedleft = std::max(1, _dbvt->m_fixedleft - (passes - 1));
        }
        btDiscreteDynamicsWorld::computeOverlappingPairs();
    }

    // Bodies that new pairs call back are brought back once the pairs are known and before they are used.
    void performDiscreteCollisionDetection() override {
        FlushRevivals();
        updateAabbs();
        computeOverlappingPairs();
        FlushRevivals();
        if (btDispatcher* dispatcher = getDispatcher())
            dispatcher->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                                  m_dispatcher1);
    }

    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        if (body->isStaticObject() && !body->isKinematicObject() && body->getBroadphaseHandle()) Hide(*body);
    }

    // Every body must be removed before the world goes: the base class frees only what its lists hold. A static
    // body going brings back the dormant bodies around it first, so no parked pair outlives it.
    void removeRigidBody(btRigidBody* body) override {
        if (IsStatic(*body)) ReviveAround(*body);
        Revive(*body);
        if (body->getWorldArrayIndex() < 0 && body->getBroadphaseHandle()) Unhide(*body);
        _reviving.erase(std::remove(_reviving.begin(), _reviving.end(), body), _reviving.end());
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

private:
    struct PairFilter final : btOverlapFilterCallback {
        SteppedWorld* world = nullptr;
        btOverlapFilterCallback* inner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const bool allowed = inner ? inner->needBroadphaseCollision(p0, p1)
                                       : (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                                             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
            if (allowed)
                world->NotePair(*static_cast<btCollisionObject*>(p0->m_clientObject),
                                *static_cast<btCollisionObject*>(p1->m_clientObject));
            return allowed;
        }
    };

    // Whether a body has a pair with anything but a static body.
    struct NeighbourCheck final : btBroadphaseAabbCallback {
        btOverlappingPairCache* cache = nullptr;
        btBroadphaseProxy* self = nullptr;
        bool movingNeighbour = false;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy == self) return true;
            auto* other = const_cast<btBroadphaseProxy*>(proxy);
            const auto* o = static_cast<const btCollisionObject*>(other->m_clientObject);
            if (IsStatic(*o) || !cache->findPair(self, other)) return true;
            movingNeighbour = true;
            return false;
        }
    };

    struct DormantFinder final : btBroadphaseAabbCallback {
        SteppedWorld* world = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (IsDormant(*o))
                if (btRigidBody* body = btRigidBody::upcast(o)) world->_reviving.push_back(body);
            return true;
        }
    };

    // Moves a dormant candidate's pairs, algorithms and manifolds included, out of the pair cache.
    struct PairParker final : btBroadphaseAabbCallback {
        SteppedWorld* world = nullptr;
        btBroadphaseProxy* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy == self) return true;
            auto* other = const_cast<btBroadphaseProxy*>(proxy);
            btBroadphasePair* pair = world->getPairCache()->findPair(self, other);
            if (!pair) return true;
            btCollisionAlgorithm* algorithm = pair->m_algorithm;
            pair->m_algorithm = nullptr;  // so removing the pair keeps it
            world->getPairCache()->removeOverlappingPair(self, other, world->m_dispatcher1);
            btBroadphasePair* parked = world->_parked.addOverlappingPair(self, other);
            parked->m_algorithm = algorithm;
            world->ParkManifolds(algorithm, true);
            return true;
        }
    };

    // Puts back the pairs of a body brought back: its parked ones as they were, and any new one its box meets
    // (the pair cache asks the filter about each).
    struct PairRestorer final : btBroadphaseAabbCallback {
        SteppedWorld* world = nullptr;
        btBroadphaseProxy* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy == self) return true;
            auto* other = const_cast<btBroadphaseProxy*>(proxy);
            btOverlappingPairCache* cache = world->getPairCache();
            btCollisionAlgorithm* algorithm = nullptr;
            if (btBroadphasePair* parked = world->_parked.findPair(self, other)) {
                algorithm = parked->m_algorithm;
                parked->m_algorithm = nullptr;
                world->_parked.removeOverlappingPair(self, other, nullptr);
                world->ParkManifolds(algorithm, false);
            }
            btBroadphasePair* pair = cache->findPair(self, other);
            if (!pair) pair = cache->addOverlappingPair(self, other);
            if (pair && !pair->m_algorithm) {
                pair->m_algorithm = algorithm;
            } else if (algorithm) {
                // The filter no longer wants the pair (or it was made anew): its contacts end as a dropped pair's do.
                algorithm->~btCollisionAlgorithm();
                world->m_dispatcher1->freeCollisionAlgorithm(algorithm);
            }
            return true;
        }
    };

    void ParkManifolds(btCollisionAlgorithm* algorithm, bool park) {
        if (!algorithm) return;
        _manifolds.resize(0);
        algorithm->getAllContactManifolds(_manifolds);
        for (int i = 0; i < _manifolds.size(); ++i) {
            if (park) {
                _parking->Park(*_manifolds[i]);
            } else {
                _parking->Unpark(*_manifolds[i]);
            }
        }
    }

    static bool IsStatic(const btCollisionObject& o) { return o.isStaticObject() && !o.isKinematicObject(); }

    // A pair is being made: a dormant side must be back before the pair takes part in a substep, unless the
    // other side is static (such a pair does nothing while both rest).
    void NotePair(btCollisionObject& a, btCollisionObject& b) {
        if (IsDormant(a) && !IsStatic(b))
            if (btRigidBody* body = btRigidBody::upcast(&a)) _reviving.push_back(body);
        if (IsDormant(b) && !IsStatic(a))
            if (btRigidBody* body = btRigidBody::upcast(&b)) _reviving.push_back(body);
    }

    void ReviveInternal(btRigidBody& body) {
        Unhide(body);
        m_nonStaticRigidBodies.push_back(&body);
        PairRestorer restorer;
        restorer.world = this;
        restorer.self = body.getBroadphaseHandle();
        getBroadphase()->aabbTest(restorer.self->m_aabbMin, restorer.self->m_aabbMax, restorer);
    }

    // Restoring pairs may call back more dormant bodies: the queue runs until it is empty.
    void FlushRevivals() {
        while (!_reviving.empty()) {
            btRigidBody* body = _reviving.back();
            _reviving.pop_back();
            Revive(*body);
        }
    }

public:
    // Brings a dormant body back, still asleep, with its pairs (nothing for any other body).
    void Revive(btRigidBody& body) {
        if (IsDormant(body)) ReviveInternal(body);
    }

private:
    void Hide(btCollisionObject& o) {
        const int i = o.getWorldArrayIndex();
        const int last = m_collisionObjects.size() - 1;
        m_collisionObjects.swap(i, last);
        m_collisionObjects[i]->setWorldArrayIndex(i);
        m_collisionObjects.pop_back();
        o.setWorldArrayIndex(-1);
        if (IsStatic(o)) {
            // What the island pass gives a static body, as it will not see this one again.
            o.setIslandTag(-1);
            o.setCompanionId(-2);
        }
    }
    void Unhide(btCollisionObject& o) {
        o.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&o);
    }

    static constexpr int MAX_RESTING_TREE_PASSES = 16;
    static constexpr int LARGE_RESTING_TREE_PASSES = 4;

    ParkingDispatcher* _parking;
    btDbvtBroadphase* _dbvt = nullptr;
    int _fixedUpdates = 0;  // the broadphase's own share of resting leaves re-balanced per pass, in %
    PairFilter _filter;
    btHashedOverlappingPairCache _parked;  // the pairs of dormant bodies
    btManifoldArray _manifolds;
    std::vector<btRigidBody*> _reviving;
};

}  // namespace engine::physics::detail
