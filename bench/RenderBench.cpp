// Drawing benchmark: one iteration draws one frame of the benchmark chain's dominoes (bevelled pieces laid as the
// chain benchmarks lay them) on a ground slab, at the phone's 540 × 960 in a hidden window; under llvmpipe where
// there is no GPU. The cases vary the pieces, the samples per pixel and the light's shadow map, so that each one's
// share shows side by side. glFinish ends each frame so the time is the driver's work as well as ours. Under
// llvmpipe, vertex work runs on the calling thread and rasterising on LP_NUM_THREADS threads (all cores unless
// set): pin the run and fix that count for figures that compare. The toppling chain's update time is DominoChain
// in domino_chain_bench; FrameBench puts the two together.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DominoChainLayout.h"
#include "bench/FrameReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

// Heap allocations are counted by the shared replacement of operator new.
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int TIMED_FRAMES = 100;

using bench::TimeFrames;

// The chain's pieces, the ground and a camera above and behind that keeps every piece in view.
class DominoStage {
public:
    DominoStage(int count, bool shadows, engine::render::GlContext& context) {
        _renderer = &engine::render::RenderSystem::Install(_engine, context);
        const bench::DominoRecipe recipe;
        const auto layout = bench::LayDominoChain(count, recipe.spacing);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : layout) {
            lo = glm::min(lo, p.base);
            hi = glm::max(hi, p.base);
        }
        const glm::vec3 mid = (lo + hi) * 0.5f;
        const glm::vec3 extent = hi - lo;

        auto ground = std::make_shared<engine::Material>("Stage", "Standard", engine::Color(0.82f, 0.84f, 0.88f));
        engine::GameObject& floor = engine::GameObject::Create("Ground");
        floor.transform().setPosition({mid.x, -0.05f, mid.z});
        floor.AddComponent<engine::MeshFilter>(engine::Mesh::Box({extent.x + 4.0f, 0.1f, extent.z + 4.0f}, "Ground"));
        floor.AddComponent<engine::MeshRenderer>(ground);

        const auto piece = engine::MeshBuilder::BevelledBox({recipe.width, recipe.height, recipe.thickness}, 0.03f, 2);
        auto material = std::make_shared<engine::Material>("Domino", "Standard", engine::Color(0.95f, 0.95f, 0.92f));
        for (const auto& p : layout) {
            engine::GameObject& domino = engine::GameObject::Create("Domino");
            domino.transform().SetPositionAndRotation(p.base + glm::vec3(0, recipe.height * 0.5f, 0), p.rotation());
            domino.AddComponent<engine::MeshFilter>(piece);
            domino.AddComponent<engine::MeshRenderer>(material);
        }

        engine::GameObject& sun = engine::GameObject::Create("Sun");
        sun.transform().setForward(glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f)));
        sun.AddComponent<engine::render::Light>().setShadows(shadows);

        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.setTag(engine::Camera::MAIN_CAMERA_TAG);
        const float reach = std::max(extent.x, extent.z);
        const glm::vec3 position = mid + glm::vec3(0.0f, reach * 1.1f, -reach * 0.6f);
        eye.transform().setPosition(position);
        eye.transform().setForward(glm::normalize(mid - position));
        _camera = &eye.AddComponent<engine::Camera>();
        _camera->setFarClipPlane(reach * 4.0f);
        _renderer->setShadowDistance(reach * 2.0f);
    }

    void Draw() {
        _renderer->OnRender();
        glFinish();
    }
    engine::render::RenderSystem& renderer() { return *_renderer; }

private:
    engine::Engine _engine;
    engine::render::RenderSystem* _renderer = nullptr;
    engine::Camera* _camera = nullptr;
};

void BM_DrawDominoes(benchmark::State& state) {
    engine::render::GlContext::Options options;
    options.width = 540;
    options.height = 960;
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
        DominoStage stage(static_cast<int>(state.range(0)), state.range(2) != 0, *context);
        // The first frames upload the meshes and grow the per-frame lists.
        for (int i = 0; i < 3; ++i) stage.Draw();
        // CLACKWAY_BENCH_PNG=folder writes what each case draws, to see that it still looks right.
        if (const char* folder = std::getenv("CLACKWAY_BENCH_PNG")) {
            const std::string file = std::string(folder) + "/dominoes_" + std::to_string(state.range(0)) + "_msaa" +
                                     std::to_string(state.range(1)) + "_shadows" + std::to_string(state.range(2)) +
                                     ".png";
            engine::render::RenderSystem::WritePng(file, stage.renderer().frameSize(), stage.renderer().ReadPixels());
        }
        TimeFrames(state, TIMED_FRAMES, [&stage] { stage.Draw(); });
        const auto& stats = stage.renderer().lastFrameStats();
        state.counters["instances"] = stats.meshInstances;
        state.counters["draw_calls"] = stats.meshDrawCalls;
        state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
        // Nothing moves here, so the shadow map is drawn once and kept: FrameBench draws it every frame.
        state.counters["shadow_map_reused"] = stats.shadowMapReused ? 1 : 0;
        state.counters["msaa"] = context->msaaSamples();
    }
}

}  // namespace

// Arguments: pieces, samples per pixel, shadows (1 on).
BENCHMARK(BM_DrawDominoes)
    ->Name("DrawDominoes")
    ->ArgNames({"pieces", "msaa", "shadows"})
    ->Args({500, 4, 1})
    ->Args({2000, 4, 1})
    ->Args({2000, 2, 1})
    ->Args({2000, 1, 1})
    ->Args({2000, 1, 0})
    ->Iterations(TIMED_FRAMES)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
