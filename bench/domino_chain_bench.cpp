// Domino chain benchmarks: one iteration is one 0.02 s frame while the front of a toppling chain runs through
// its last fifth. BareBulletChain is the plain Bullet peer with no engine around it; DominoChain is the game's own
// chain, laid through Domino/DominoPutter and stepped as whole engine frames.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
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

using bench::ReportFrames;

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
    std::vector<double> micros;
    micros.reserve(TIMED_FRAMES);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        chain.Step();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["front_at_end"] = chain.Front();
    ReportFrames(state, micros);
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
    while (chain.Front() < count * 8 / 10 && frames++ < limit) chain.Step();
    state.counters["front_at_start"] = chain.Front();
    std::vector<double> micros;
    micros.reserve(TIMED_FRAMES);
    long long allocated = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        const auto t0 = std::chrono::steady_clock::now();
        chain.Step();
        const auto t1 = std::chrono::steady_clock::now();
        allocated += counter.count();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["front_at_end"] = chain.Front();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(micros.size());
    // Every piece still counts as asleep once it has settled; the rest are the moving front.
    state.counters["asleep_at_end"] = chain.Asleep();
    ReportFrames(state, micros);
}

}  // namespace

BENCHMARK(BM_DominoChain)
    ->Name("DominoChain")
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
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
