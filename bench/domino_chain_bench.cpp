// Domino chain benchmarks: one iteration is one 0.02 s frame while the front of a toppling chain runs through
// its last fifth. Three families side by side:
// - BareBulletChain: plain Bullet with default stepping, every piece dynamic for ever (kept for continuity).
// - BareBulletSettledChain: the fair peer, a hand-written Bullet loop with the game's bodies (scaffolds included),
//   substeps and the two policies (standing pieces ignore each other until touched; toppled pieces at rest turn
//   static), stepped on the same Bullet-only world class as the engine (SteppedWorld), and no engine around it.
// - DominoChain: the game's own chain, laid through Domino/DominoPutter and stepped as whole engine frames.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/DominoChainLayout.h"
#include "bench/FrameReport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"
#include "engine/resources/Resources.h"
#include "game/player/ChainRelay.h"
#include "game/player/Domino.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/TopplingDetector.h"
#include "game/progression/ApplicationSettings.h"

// Heap allocations are counted by the shared replacement of operator new.
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int TIMED_FRAMES = 100;

using bench::TimeFrames;
using engine::physics::detail::SteppedWorld;

// The chain's front while it runs, without a walk over every piece each frame: the wave only moves forward, so
// each call looks a little way past the last front (the full ChainFront still gives the reported counters).
class FrontTracker {
public:
    explicit FrontTracker(int count) : _count(count) {}
    template <typename UpOf>
    int Advance(UpOf&& upOf) {
        const int end = std::min(_count, _front + 64);
        for (int i = _front; i < end; ++i)
            if (upOf(i).y < COS_30) _front = i + 1;
        return _front;
    }

private:
    static constexpr float COS_30 = 0.8660254f;
    int _count;
    int _front = 0;
};

class BareBulletChain {
public:
    BareBulletChain(int count, const bench::DominoRecipe& r)
        : _recipe(r), _layout(bench::LayDominoChain(count, r.spacing)) {
        _dispatcher = std::make_unique<btCollisionDispatcher>(&_configuration);
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                           &_configuration);
        _world->setGravity(btVector3(0, -r.gravity, 0));
        _world->getSolverInfo().m_numIterations = r.solverIterations;
        gDeactivationTime = r.deactivationTime;

        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : _layout) {
            lo = glm::min(lo, p.base);
            hi = glm::max(hi, p.base);
        }
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 half = (hi - lo) * 0.5f + glm::vec3(5.0f);
        _groundShape = std::make_unique<btBoxShape>(btVector3(half.x, 1.0f, half.z));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, _groundShape.get());
        groundInfo.m_startWorldTransform.setOrigin(btVector3(mid.x, -1.0f, mid.z));
        groundInfo.m_friction = r.groundFriction;
        _ground = std::make_unique<btRigidBody>(groundInfo);
        _world->addRigidBody(_ground.get());

        _pieceShape = std::make_unique<btBoxShape>(btVector3(r.width * 0.5f, r.height * 0.5f, r.thickness * 0.5f));
        btVector3 inertia;
        _pieceShape->calculateLocalInertia(r.mass, inertia);
        _pieces.reserve(_layout.size());
        for (const auto& p : _layout) {
            btRigidBody::btRigidBodyConstructionInfo info(r.mass, nullptr, _pieceShape.get(), inertia);
            const glm::quat q = p.rotation();
            info.m_startWorldTransform =
                btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.base.x, r.height * 0.5f, p.base.z));
            info.m_friction = r.pieceFriction;
            info.m_restitution = 0;
            _pieces.push_back(std::make_unique<btRigidBody>(info));
            _world->addRigidBody(_pieces.back().get());
        }
    }

    ~BareBulletChain() {
        for (auto& p : _pieces) _world->removeRigidBody(p.get());
        _world->removeRigidBody(_ground.get());
    }

    // Lets the standing chain come to rest, as a level would before the player pokes it.
    void Settle() {
        for (int i = 0; i < 100; ++i) Step();
    }

    void Poke() { _pokeLeft = _recipe.pokeSteps; }

    void Step() {
        if (_pokeLeft > 0) {
            --_pokeLeft;
            btRigidBody& first = *_pieces.front();
            const glm::vec3 f = _layout.front().forward() * (_recipe.pokeFraction * _recipe.mass * _recipe.gravity);
            first.activate(true);
            first.applyForce(btVector3(f.x, f.y, f.z),
                             first.getWorldTransform().getBasis() * btVector3(0, _recipe.height * 0.5f, 0));
        }
        _world->stepSimulation(_recipe.fixedStep, _recipe.substeps,
                               _recipe.fixedStep / static_cast<btScalar>(_recipe.substeps));
    }

    int Front() const {
        return bench::ChainFront(static_cast<int>(_pieces.size()), [&](int i) {
            const btVector3 up = _pieces[static_cast<std::size_t>(i)]->getWorldTransform().getBasis().getColumn(1);
            return glm::vec3(up.x(), up.y(), up.z());
        });
    }

private:
    bench::DominoRecipe _recipe;
    std::vector<bench::DominoPlacement> _layout;
    btDefaultCollisionConfiguration _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btBoxShape> _groundShape;
    std::unique_ptr<btRigidBody> _ground;
    std::unique_ptr<btBoxShape> _pieceShape;
    std::vector<std::unique_ptr<btRigidBody>> _pieces;
    int _pokeLeft = 0;
};

void BM_BareBulletChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bench::DominoRecipe recipe;
    BareBulletChain chain(count, recipe);
    chain.Settle();
    chain.Poke();
    // Give up after twice the time a complete chain needs, so a stalled chain cannot hang the run.
    const int limit = static_cast<int>((1.5 + 0.04 * count) * 2 / recipe.fixedStep);
    int frames = 0;
    while (chain.Front() < count * 8 / 10 && frames++ < limit) chain.Step();
    state.counters["front_at_start"] = chain.Front();
    TimeFrames(state, TIMED_FRAMES, [&chain] { chain.Step(); });
    state.counters["front_at_end"] = chain.Front();
}

// The fair peer: the game's pieces, scaffolds, ground, world settings and push from content/, with the game's two
// policies written straight against Bullet. Standing pieces are filtered out of each other's broadphase pairs until
// something moving touches them or they move; a toppled piece drops its scaffold, and once it rests (asleep, or slow
// for settleTime) it turns static and leaves the moving list. It steps the same Bullet world as the engine (exact
// substeps; static and long-resting bodies kept off Bullet's per-substep lists), a plain Bullet subclass with no
// engine types: what a careful direct program would write. The game's chain relay is not modelled: an unbroken
// chain never needs it.
class BareBulletSettledChain {
public:
    BareBulletSettledChain(int count, const clackway::DominoTemplateSettings& shape,
                           const clackway::ApplicationSettings& app)
        : _world(shape.world), _layout(bench::LayDominoChain(count, 0.3f)) {
        const auto& w = shape.world;
        _pushForce = app.dominoSettings().pushForce();
        _toppleCos = std::cos(glm::radians(
            std::min(app.topplingSettings().thresholdAbsAngleX(), app.topplingSettings().thresholdAbsAngleZ())));
        _height = shape.pieceSize.y;
        _dispatcher = std::make_unique<engine::physics::detail::ParkingDispatcher>(&_configuration);
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _bullet = std::make_unique<SteppedWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), &_configuration);
        _bullet->setGravity(btVector3(w.gravity.x, w.gravity.y, w.gravity.z));
        _bullet->getSolverInfo().m_numIterations = w.solverIterations;
        _bullet->setForceUpdateAllAabbs(false);
        _filter.chain = this;
        _bullet->SetPairFilter(&_filter);
        gDeactivationTime = w.deactivationTime;
        _previousStarted = gContactStartedCallback;
        _previousEnded = gContactEndedCallback;
        current = this;
        gContactStartedCallback = &BareBulletSettledChain::OnContactStarted;
        gContactEndedCallback = nullptr;

        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : _layout) {
            lo = glm::min(lo, p.base);
            hi = glm::max(hi, p.base);
        }
        _groundShape =
            std::make_unique<btBoxShape>(btVector3((hi.x - lo.x) * 0.5f + 5.0f, 1.0f, (hi.z - lo.z) * 0.5f + 5.0f));
        _ground = MakeStatic(*_groundShape, btVector3((lo.x + hi.x) * 0.5f, -1.0f, (lo.z + hi.z) * 0.5f),
                             btQuaternion::getIdentity(), shape.groundFriction, GROUND);

        const glm::vec3 half = shape.pieceSize * 0.5f;
        _pieceShape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        _pieceShape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        const glm::vec3 scaffoldHalf = shape.scaffoldSize * 0.5f;
        _scaffoldShape = std::make_unique<btBoxShape>(btVector3(scaffoldHalf.x, scaffoldHalf.y, scaffoldHalf.z));
        _scaffoldShape->setMargin(std::min(0.04f, 0.2f * std::min({scaffoldHalf.x, scaffoldHalf.y, scaffoldHalf.z})));
        _pieceShape->calculateLocalInertia(shape.pieceMass, _inertia);
        _mass = shape.pieceMass;

        _pieces.resize(_layout.size());
        for (std::size_t i = 0; i < _layout.size(); ++i) {
            const auto& p = _layout[i];
            const glm::quat q = p.rotation();
            const btQuaternion rotation(q.x, q.y, q.z, q.w);
            Piece& piece = _pieces[i];
            piece.scaffold = MakeStatic(*_scaffoldShape, btVector3(p.base.x, -scaffoldHalf.y, p.base.z), rotation,
                                        shape.scaffoldFriction, SCAFFOLD);
            btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _pieceShape.get(), _inertia);
            info.m_startWorldTransform = btTransform(rotation, btVector3(p.base.x, half.y, p.base.z));
            info.m_friction = shape.pieceFriction;
            info.m_restitution = 0;
            info.m_linearSleepingThreshold = w.linearSleepThreshold;
            info.m_angularSleepingThreshold = w.angularSleepThreshold;
            piece.body = std::make_unique<btRigidBody>(info);
            piece.body->setUserIndex(PIECE);
            piece.body->setUserIndex2(static_cast<int>(i));
            _bullet->addRigidBody(piece.body.get(), 1, -1);
        }
        _settleLinear = w.settleLinearSpeed;
        _settleAngular = w.settleAngularSpeed;
        _settleTime = w.settleTime;
        _wakeSpeed = w.standingWakeSpeed;
        _fixedStep = w.fixedStep;
        _substeps = w.substeps;
    }

    ~BareBulletSettledChain() {
        for (auto& p : _pieces) {
            _bullet->removeRigidBody(p.body.get());
            if (p.scaffoldIn) _bullet->removeRigidBody(p.scaffold.get());
        }
        _bullet->removeRigidBody(_ground.get());
        gContactStartedCallback = _previousStarted;
        gContactEndedCallback = _previousEnded;
        current = nullptr;
    }

    // Lets the standing chain come to rest, as a level would before the player pokes it.
    void Settle() {
        for (int i = 0; i < 100; ++i) Step();
    }

    // The game's poke: its push at the top of the first piece, along its facing, for one fixed step.
    void Poke() {
        Piece& first = _pieces.front();
        LeaveStanding(0);
        ProcessLeaving();
        btRigidBody& body = *first.body;
        const glm::vec3 f = _layout.front().forward() * _pushForce;
        _bullet->Wake(body);
        body.applyForce(btVector3(f.x, f.y, f.z),
                        body.getWorldTransform().getBasis() * btVector3(0, _height * 0.5f, 0));
    }

    void Step() {
        const btScalar sub = _fixedStep / btScalar(_substeps);
        _bullet->StepFixed(sub, _substeps, [this] { ProcessLeaving(); });
        AfterStep();
    }

    int Front() const {
        return bench::ChainFront(static_cast<int>(_pieces.size()), [&](int i) { return Up(i); });
    }
    int Settled() const {
        int n = 0;
        for (const auto& p : _pieces) n += p.settled ? 1 : 0;
        return n;
    }
    glm::vec3 Up(int i) const {
        const btVector3 up = _pieces[static_cast<std::size_t>(i)].body->getWorldTransform().getBasis().getColumn(1);
        return {up.x(), up.y(), up.z()};
    }

private:
    enum Kind { GROUND = 1, SCAFFOLD = 2, PIECE = 3 };

    struct Piece {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRigidBody> scaffold;
        bool standing = true;
        bool toppled = false;
        bool settled = false;
        bool scaffoldIn = true;
        float restTime = 0.0f;
    };

    struct Filter final : btOverlapFilterCallback {
        BareBulletSettledChain* chain = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return chain->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // Adds the allowed pairs of a piece that has left the standing group with what its box overlaps.
    struct PairAdder final : btBroadphaseAabbCallback {
        BareBulletSettledChain* chain = nullptr;
        btBroadphaseProxy* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy == self) return true;
            auto* other = const_cast<btBroadphaseProxy*>(proxy);
            btOverlappingPairCache* cache = chain->_bullet->getPairCache();
            if (!cache->findPair(self, other)) cache->addOverlappingPair(self, other);  // the cache asks the filter
            return true;
        }
    };

    std::unique_ptr<btRigidBody> MakeStatic(btCollisionShape& shape, const btVector3& at, const btQuaternion& rotation,
                                            float friction, Kind kind) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        info.m_startWorldTransform = btTransform(rotation, at);
        info.m_friction = friction;
        info.m_restitution = 0;
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserIndex(kind);
        _bullet->addRigidBody(body.get(), 1, -1);
        return body;
    }

    const Piece* PieceOf(const btCollisionObject* o) const {
        return o->getUserIndex() == PIECE ? &_pieces[static_cast<std::size_t>(o->getUserIndex2())] : nullptr;
    }

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
        const int ka = a->getUserIndex();
        const int kb = b->getUserIndex();
        // Scaffolds hold pieces only.
        if ((ka == SCAFFOLD && kb != PIECE) || (kb == SCAFFOLD && ka != PIECE)) return false;
        const Piece* pa = PieceOf(a);
        const Piece* pb = PieceOf(b);
        if (pa && pb && pa->standing && pb->standing) return false;
        return !a->isStaticObject() || !b->isStaticObject();
    }

    static void OnContactStarted(btPersistentManifold* const& manifold) {
        if (current) current->ContactStarted(manifold->getBody0(), manifold->getBody1());
    }

    // A standing piece leaves its group when a moving piece touches it (the ground and scaffolds do not count).
    void ContactStarted(const btCollisionObject* a, const btCollisionObject* b) {
        const Piece* pa = PieceOf(a);
        const Piece* pb = PieceOf(b);
        if (!pa || !pb) return;
        if (pa->standing && !pb->standing && !b->isStaticObject()) LeaveStanding(a->getUserIndex2());
        if (pb->standing && !pa->standing && !a->isStaticObject()) LeaveStanding(b->getUserIndex2());
    }

    void LeaveStanding(int index) {
        Piece& p = _pieces[static_cast<std::size_t>(index)];
        if (!p.standing) return;
        p.standing = false;
        _leaving.push_back(index);
    }

    void ProcessLeaving() {
        for (const int index : _leaving) {
            btRigidBody& body = *_pieces[static_cast<std::size_t>(index)].body;
            PairAdder adder;
            adder.chain = this;
            adder.self = body.getBroadphaseHandle();
            _bullet->Wake(body);
            _broadphase->aabbTest(adder.self->m_aabbMin, adder.self->m_aabbMax, adder);
        }
        _leaving.clear();
    }

    // Once a step over the bodies that can move: leave the standing group on a real motion, drop the scaffold of a
    // toppled piece, and turn a toppled piece at rest static.
    void AfterStep() {
        const auto& moving = _bullet->movingBodies();
        for (int i = 0; i < moving.size(); ++i) {
            btRigidBody& body = *moving[i];
            if (body.getUserIndex() != PIECE) continue;
            const int index = body.getUserIndex2();
            Piece& p = _pieces[static_cast<std::size_t>(index)];
            const bool active = body.isActive();
            if (p.standing && active &&
                (body.getLinearVelocity().length2() > _wakeSpeed * _wakeSpeed ||
                 body.getAngularVelocity().length2() > 4 * _wakeSpeed * _wakeSpeed))
                LeaveStanding(index);
            if (!p.toppled && body.getWorldTransform().getBasis().getColumn(1).y() <= _toppleCos) {
                p.toppled = true;
                _bullet->removeRigidBody(p.scaffold.get());
                p.scaffoldIn = false;
            }
            if (!p.toppled || p.standing) {
                if (!active) _resting.push_back(&body);
                continue;
            }
            if (!active) {
                _settling.push_back(index);
            } else if (body.getLinearVelocity().length() < _settleLinear &&
                       body.getAngularVelocity().length() < _settleAngular) {
                p.restTime += _fixedStep;
                if (p.restTime >= _settleTime) _settling.push_back(index);
            } else {
                p.restTime = 0.0f;
            }
        }
        ProcessLeaving();
        for (const int index : _settling) MakeStatic(_pieces[static_cast<std::size_t>(index)]);
        _settling.clear();
        // Asleep among static bodies only: off the substeps until something that moves comes near.
        for (btRigidBody* body : _resting) (void)_bullet->MakeDormant(*body);
        _resting.clear();
    }

    // Out of the world and back in as a static body: Bullet then files it with the fixed bodies, and its pairs
    // with other static bodies are not made again.
    void MakeStatic(Piece& p) {
        btRigidBody& body = *p.body;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setMassProps(0, btVector3(0, 0, 0));
        body.updateInertiaTensor();
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        body.forceActivationState(ISLAND_SLEEPING);
        p.settled = true;
        _bullet->removeRigidBody(&body);
        _bullet->addRigidBody(&body, 1, -1);
    }

    static inline BareBulletSettledChain* current = nullptr;

    engine::physics::PhysicsWorld::Settings _world;
    std::vector<bench::DominoPlacement> _layout;
    btDefaultCollisionConfiguration _configuration;
    std::unique_ptr<engine::physics::detail::ParkingDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<SteppedWorld> _bullet;
    Filter _filter;
    std::unique_ptr<btBoxShape> _groundShape;
    std::unique_ptr<btRigidBody> _ground;
    std::unique_ptr<btBoxShape> _pieceShape;
    std::unique_ptr<btBoxShape> _scaffoldShape;
    btVector3 _inertia{0, 0, 0};
    float _mass = 1.0f;
    std::vector<Piece> _pieces;
    std::vector<int> _leaving;
    std::vector<int> _settling;
    std::vector<btRigidBody*> _resting;
    float _pushForce = 0.0f;
    float _toppleCos = 1.0f;
    float _height = 1.0f;
    float _settleLinear = 0.0f;
    float _settleAngular = 0.0f;
    float _settleTime = 0.0f;
    float _wakeSpeed = 0.0f;
    float _fixedStep = 0.02f;
    int _substeps = 3;
    ContactStartedCallback _previousStarted = nullptr;
    ContactEndedCallback _previousEnded = nullptr;
};

void BM_BareBulletSettledChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::resources::Resources resources(engine::resources::Resources::DefaultContentDir());
    const auto& shape = clackway::DominoTemplateSettings::Load(resources);
    const auto& app = clackway::ApplicationSettings::Load(resources);
    BareBulletSettledChain chain(count, shape, app);
    chain.Settle();
    chain.Poke();
    const int limit = static_cast<int>((1.5 + 0.04 * count) * 2 / 0.02);
    int frames = 0;
    FrontTracker front(count);
    while (front.Advance([&](int i) { return chain.Up(i); }) < count * 8 / 10 && frames++ < limit) chain.Step();
    state.counters["front_at_start"] = chain.Front();
    TimeFrames(state, TIMED_FRAMES, [&chain] { chain.Step(); });
    state.counters["front_at_end"] = chain.Front();
    state.counters["settled_at_end"] = chain.Settled();
}

// The game's chain: project settings and templates from content/, pools filled while the level loads, the trail put
// down piece by piece through a DominoPutter, then poked through Domino::PokeForward.
class DominoChain {
public:
    explicit DominoChain(int count)
        : _resources(engine::resources::Resources::DefaultContentDir()),
          _shape(clackway::DominoTemplateSettings::Load(_resources)),
          _app(clackway::ApplicationSettings::Load(_resources)),
          _layout(bench::LayDominoChain(count, 0.3f)) {
        _physics = &engine::physics::PhysicsSystem::Install(_engine, _shape.world);
        clackway::DominoPrefabs::ConfigureLayers(*_physics);
        engine::anim::AnimationSystem::Install(_engine);
        _container.BindInstance(const_cast<clackway::Domino::Settings&>(_app.dominoSettings()));
        _container.BindInstance(const_cast<clackway::TopplingDetector::Settings&>(_app.topplingSettings()));

        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : _layout) {
            lo = glm::min(lo, p.base);
            hi = glm::max(hi, p.base);
        }
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.transform().setPosition({(lo.x + hi.x) * 0.5f, -1.0f, (lo.z + hi.z) * 0.5f});
        auto& box = ground.AddComponent<engine::physics::BoxCollider>();
        box.setSize({hi.x - lo.x + 10.0f, 2.0f, hi.z - lo.z + 10.0f});
        box.setMaterial({_shape.groundFriction, 0.0f});

        engine::Transform& dominoParent = engine::GameObject::Create("Dominoes").transform();
        engine::Transform& scaffoldParent = engine::GameObject::Create("Scaffolds").transform();
        auto& installer = engine::GameObject::Create("Installers")
                              .AddComponent<clackway::DominoInstaller>(
                                  &dominoParent, clackway::DominoPrefabs::Piece(_shape), &scaffoldParent,
                                  clackway::DominoPrefabs::Scaffold(_shape), count);
        engine::di::Installer* installers[] = {&installer};
        engine::di::RunInstallers(_container, installers);
        engine::GameObject& player = engine::GameObject::Create("Player");
        _putter = &player.AddComponent<clackway::DominoPutter>();
        engine::di::InjectGameObject(_container, player);
        _physics->Prewarm();
    }

    // Puts the trail down a piece a frame, then lets it come to rest.
    void Lay() {
        _pieces.reserve(_layout.size());
        for (const auto& p : _layout) {
            _pieces.push_back(&_putter->Put(p.base, p.rotation(), _material));
            Step();
        }
        for (int i = 0; i < 100; ++i) Step();
    }

    // Poked as the level poke it, with the game's relay watching the wave.
    void Poke() {
        _relay.Start(_pieces, true);
        _pieces.front()->PokeForward();
    }
    void Step() {
        _engine.Step(0.02f);
        _relay.Update(engine::Time::time());
    }

    int Front() const {
        return bench::ChainFront(static_cast<int>(_pieces.size()), [&](int i) {
            return _pieces[static_cast<std::size_t>(i)]->rigidbody().transform().up();
        });
    }
    glm::vec3 Up(int i) const { return _pieces[static_cast<std::size_t>(i)]->rigidbody().transform().up(); }
    int Asleep() const {
        int n = 0;
        for (const auto* d : _pieces) n += d->isSleeping() ? 1 : 0;
        return n;
    }

private:
    engine::Engine _engine;
    engine::resources::Resources _resources;
    const clackway::DominoTemplateSettings& _shape;
    const clackway::ApplicationSettings& _app;
    std::vector<bench::DominoPlacement> _layout;
    engine::physics::PhysicsSystem* _physics = nullptr;
    engine::di::Container _container;
    clackway::DominoPutter* _putter = nullptr;
    std::vector<clackway::Domino*> _pieces;
    clackway::ChainRelay _relay{_shape.chainRelaySeconds};
    std::shared_ptr<engine::Material> _material = std::make_shared<engine::Material>("Trail", "Standard");
};

void BM_DominoChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    DominoChain chain(count);
    chain.Lay();
    chain.Poke();
    const int limit = static_cast<int>((1.5 + 0.04 * count) * 2 / 0.02);
    int frames = 0;
    FrontTracker front(count);
    while (front.Advance([&](int i) { return chain.Up(i); }) < count * 8 / 10 && frames++ < limit) chain.Step();
    state.counters["front_at_start"] = chain.Front();
    TimeFrames(state, TIMED_FRAMES, [&chain] { chain.Step(); });
    state.counters["front_at_end"] = chain.Front();
    // Every piece still counts as asleep once it has settled; the rest are the moving front.
    state.counters["asleep_at_end"] = chain.Asleep();
}

}  // namespace

BENCHMARK(BM_DominoChain)
    ->Name("DominoChain")
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(TIMED_FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BareBulletSettledChain)
    ->Name("BareBulletSettledChain")
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(TIMED_FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BareBulletChain)
    ->Name("BareBulletChain")
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(TIMED_FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
