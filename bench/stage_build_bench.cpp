// Building the largest shipped stage: template to scene objects (boxes with colliders and meshes, line volumes,
// injected stage dominoes), then destroying it again so every iteration starts from an empty scene.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/Resources.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelMastersAsset.h"
#include "game/levels/StageBuilder.h"
#include "game/levels/StageTemplate.h"
#include "game/player/Domino.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/TopplingDetector.h"
#include "game/progression/ApplicationSettings.h"

namespace {

using namespace clackway;

// Walks the levels of each installed set and keeps the stage with the highest piece count. The
// strict comparison means that of two equally large stages the first one met wins. At least one
// level must exist, since the pointer stays null until one is seen.
const StageTemplate& LargestStage(engine::resources::Resources& resources) {
    const StageTemplate* largest = nullptr;
    const auto installer = LevelInstaller::Load(resources);
    for (const LevelMastersAsset* set : installer->levelMastersAssets())
        for (const LevelMasterAsset* level : set->assets()) {
            const StageTemplate& stage = StageTemplate::Load(resources, level->master().stageTemplate());
            if (!largest || stage.pieceCount() > largest->pieceCount()) largest = &stage;
        }
    return *largest;
}

void BM_BuildLargestStage(benchmark::State& state) {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    const DominoTemplateSettings& shape = DominoTemplateSettings::Load(resources);
    const ApplicationSettings& app = ApplicationSettings::Load(resources);
    engine::Engine engine;
    // The engine must exist before the systems are installed on it, and the layers are configured
    // before any stage is built.
    auto& physics = engine::physics::PhysicsSystem::Install(engine, shape.world);
    DominoPrefabs::ConfigureLayers(physics);
    engine::anim::AnimationSystem::Install(engine);
    engine::di::Container container;
    container.BindInstance(const_cast<Domino::Settings&>(app.dominoSettings()));
    container.BindInstance(const_cast<TopplingDetector::Settings&>(app.topplingSettings()));
    const StageTemplate& stage = LargestStage(resources);
    // The prefab and the chosen stage are prepared once, outside the loop, so their cost is not
    // part of the timing.
    const engine::Prefab domino = DominoPrefabs::Piece(shape);
    for (auto _ : state) {
        engine::GameObject& root = StageBuilder::Build(container, stage, nullptr, domino, nullptr);
        // Keeps the optimizer from treating the build result as unused.
        benchmark::DoNotOptimize(&root);
        state.PauseTiming();
        engine::Destroy(root);
        // The step belongs to the teardown, so it runs while timing is paused and only Build is
        // measured.
        engine.Step(0.02f);
        state.ResumeTiming();
    }
    state.SetLabel(stage.name + ", " + std::to_string(stage.pieceCount()) + " pieces");
}
// Five repetitions are run and only their statistics, such as mean and deviation, are printed, not
// the single runs.
BENCHMARK(BM_BuildLargestStage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
