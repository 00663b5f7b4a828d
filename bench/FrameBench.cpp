// Whole-frame benchmark: one iteration is one 0.02 s frame of the game's own toppling chain (laid through
// Domino/DominoPutter as in DominoChain of domino_chain_bench) while its front runs through the last fifth, then that
// frame drawn with every piece on screen, the ground and the light's shadow map, at the phone's 540 × 960 in a hidden
// window (llvmpipe where there is no GPU). It reports the update (physics, components), the draw (ended by glFinish)
// and their sum per frame side by side, the draw's CPU time on the calling thread (what the renderer and the GL's
// vertex work cost there, less swayed by a busy machine than the wall clock) and the draw's heap allocations. Pin the
// run and fix LP_NUM_THREADS for figures that compare (see RenderBench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/DominoChainLayout.h"
#include "bench/FrameReport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/player/ChainRelay.h"
#include "game/player/Domino.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/progression/ApplicationSettings.h"

// Heap allocations are counted by the shared replacement of operator new.
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int TIMED_FRAMES = 100;

// CPU time of the calling thread, in microseconds.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The game's chain on a visible ground, a light and a camera that frames every piece. The renderer is driven by
// hand (not installed in the engine) so that update and draw are timed apart.
class DrawnChain {
public:
    DrawnChain(int count, engine::render::GlContext& context)
        : _resources(engine::resources::Resources::DefaultContentDir()),
          _shape(clackway::DominoTemplateSettings::Load(_resources)),
          _app(clackway::ApplicationSettings::Load(_resources)),
          _layout(bench::LayDominoChain(count, 0.3f)),
          _renderer(_engine, context) {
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
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 groundSize{hi.x - lo.x + 10.0f, 2.0f, hi.z - lo.z + 10.0f};
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.transform().setPosition({mid.x, -1.0f, mid.z});
        auto& box = ground.AddComponent<engine::physics::BoxCollider>();
        box.setSize(groundSize);
        box.setMaterial({_shape.groundFriction, 0.0f});
        ground.AddComponent<engine::MeshFilter>(engine::Mesh::Box(groundSize, "Ground"));
        ground.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Material>("Stage", "Standard", engine::Color(0.82f, 0.84f, 0.88f)));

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

        engine::GameObject& sun = engine::GameObject::Create("Sun");
        sun.transform().setForward(glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f)));
        sun.AddComponent<engine::render::Light>();

        // Above and behind, far enough that the sphere around the pieces fits the narrower (horizontal) view.
        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.setTag(engine::Camera::MAIN_CAMERA_TAG);
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.setPixelSize(context.drawableSize().x, context.drawableSize().y);
        const float radius = 0.5f * glm::length(hi - lo) + 1.0f;
        const float halfView =
            std::atan(std::tan(glm::radians(camera.fieldOfView()) * 0.5f) * std::min(1.0f, camera.aspect()));
        const float distance = radius / std::sin(halfView);
        const glm::vec3 towardEye = glm::normalize(glm::vec3(0.0f, 1.0f, -0.55f));
        eye.transform().setPosition(mid + towardEye * distance);
        eye.transform().setForward(-towardEye);
        camera.setFarClipPlane(distance + radius * 2.0f);
        _renderer.setShadowDistance(distance + radius);
    }

    // Puts the trail down a piece a frame, then lets it come to rest.
    void Lay() {
        _pieces.reserve(_layout.size());
        for (const auto& p : _layout) {
            _pieces.push_back(&_putter->Put(p.base, p.rotation(), _material));
            Update();
        }
        for (int i = 0; i < 100; ++i) Update();
    }
    void Poke() {
        _relay.Start(_pieces, true);
        _pieces.front()->PokeForward();
    }
    void Update() {
        _engine.Step(0.02f);
        _relay.Update(engine::Time::time());
    }
    void Draw() {
        _renderer.OnRender();
        glFinish();
    }
    glm::vec3 Up(int i) const { return _pieces[static_cast<std::size_t>(i)]->rigidbody().transform().up(); }
    const engine::render::RenderSystem& renderer() const { return _renderer; }

private:
    engine::Engine _engine;
    engine::resources::Resources _resources;
    const clackway::DominoTemplateSettings& _shape;
    const clackway::ApplicationSettings& _app;
    std::vector<bench::DominoPlacement> _layout;
    engine::render::RenderSystem _renderer;
    engine::physics::PhysicsSystem* _physics = nullptr;
    engine::di::Container _container;
    clackway::DominoPutter* _putter = nullptr;
    std::vector<clackway::Domino*> _pieces;
    clackway::ChainRelay _relay{_shape.chainRelaySeconds};
    std::shared_ptr<engine::Material> _material = std::make_shared<engine::Material>("Trail", "Standard");
};

void BM_UpdateAndDraw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::render::GlContext::Options options;
    options.highDpi = false;
    options.msaaSamples = static_cast<int>(state.range(1));
    std::unique_ptr<engine::render::GlContext> context;
    try {
        context = engine::render::GlContext::Create(options);
    } catch (const engine::render::GlError& error) {
        state.SkipWithError(error.what());
        return;
    }
    {
        DrawnChain chain(count, *context);
        chain.Lay();
        chain.Poke();
        const int limit = static_cast<int>((1.5 + 0.04 * count) * 2 / 0.02);
        int frames = 0;
        int front = 0;
        while (front < count * 8 / 10 && frames++ < limit) {
            chain.Update();
            const int end = std::min(count, front + 64);
            for (int i = front; i < end; ++i)
                if (chain.Up(i).y < 0.8660254f) front = i + 1;
        }
        // Warm frames as the timed ones: the driver compiles its state variants in the first of them (some only once
        // frames that redraw the shadow map and frames that keep it have both been seen a few times).
        for (int i = 0; i < 8; ++i) {
            chain.Update();
            chain.Draw();
        }
        // CLACKWAY_BENCH_PNG=folder writes the first timed frame's picture, to see what is drawn.
        if (const char* folder = std::getenv("CLACKWAY_BENCH_PNG"))
            engine::render::RenderSystem::WritePng(std::string(folder) + "/frame_" + std::to_string(count) + "_msaa" +
                                                       std::to_string(state.range(1)) + ".png",
                                                   chain.renderer().frameSize(), chain.renderer().ReadPixels());
        std::vector<double> update, draw, whole, drawCpu;
        update.reserve(TIMED_FRAMES);
        drawCpu.reserve(TIMED_FRAMES);
        draw.reserve(TIMED_FRAMES);
        whole.reserve(TIMED_FRAMES);
        long long allocated = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            chain.Update();
            const auto t1 = std::chrono::steady_clock::now();
            const double cpu0 = ThreadCpuMicroseconds();
            {
                const test_support::AllocationCounter counter;
                chain.Draw();
                allocated += counter.count();
            }
            drawCpu.push_back(ThreadCpuMicroseconds() - cpu0);
            const auto t2 = std::chrono::steady_clock::now();
            update.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
            whole.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        }
        std::sort(update.begin(), update.end());
        std::sort(draw.begin(), draw.end());
        std::sort(drawCpu.begin(), drawCpu.end());
        state.counters["draw_thread_cpu_us"] = bench::Quantile(drawCpu, 0.5);
        state.counters["shadow_redrawn"] = chain.renderer().lastFrameStats().shadowMapReused ? 0 : 1;
        state.counters["update_median_us"] = bench::Quantile(update, 0.5);
        state.counters["draw_median_us"] = bench::Quantile(draw, 0.5);
        state.counters["draw_per_update"] = bench::Quantile(draw, 0.5) / bench::Quantile(update, 0.5);
        state.counters["instances"] = chain.renderer().lastFrameStats().meshInstances;
        state.counters["welded_instances"] = chain.renderer().lastFrameStats().weldedInstances;
        state.counters["msaa"] = context->msaaSamples();
        state.counters["draw_allocs_per_frame"] =
            static_cast<double>(allocated) / static_cast<double>(std::max<std::size_t>(1, whole.size()));
        bench::ReportFrames(state, whole);
    }
}

}  // namespace

// Arguments: pieces, samples per pixel.
BENCHMARK(BM_UpdateAndDraw)
    ->Name("UpdateAndDraw")
    ->ArgNames({"pieces", "msaa"})
    ->Args({2000, 4})
    ->Args({2000, 1})
    ->Iterations(TIMED_FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
