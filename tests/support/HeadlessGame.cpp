#include "tests/support/HeadlessGame.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/Resources.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/SignalBusInstaller.h"
#include "game/flow/SignalInstaller.h"
#include "game/levels/Layer.h"
#include "game/player/Domino.h"
#include "game/progression/ApplicationSettings.h"
#include "game/progression/SaveDataInstances.h"
#include "game/services/DebugSettings.h"

namespace clackway::testing {
namespace {

// The measured domino recipe: strong gravity with three substeps keeps chains fast and complete.
engine::physics::PhysicsWorld::Settings WorldSettings() {
    engine::physics::PhysicsWorld::Settings s;
    s.gravity = {0.0f, -40.0f, 0.0f};
    s.substeps = 3;
    s.solverIterations = 10;
    s.deactivationTime = 1.0f;
    return s;
}

// The player's body passes through pieces, scaffolds and line triggers (its contact volume judges them instead);
// the contact volume, on the default layer, does not see line triggers or scaffolds.
void ApplyLayerCollisions(engine::physics::PhysicsSystem& physics) {
    physics.IgnoreLayerCollision(Layer::Player, Layer::Domino);
    physics.IgnoreLayerCollision(Layer::Player, Layer::DominoScaffold);
    physics.IgnoreLayerCollision(Layer::Player, Layer::Line);
    physics.IgnoreLayerCollision(Layer::Default, Layer::Line);
    physics.IgnoreLayerCollision(Layer::Default, Layer::DominoScaffold);
}

}  // namespace

HeadlessGame::HeadlessGame(const std::string& name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    _dataFolder = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "headless" / name;
    std::filesystem::remove_all(_dataFolder);
    engine::save::DataFolder::Set(_dataFolder);
    SaveDataInstances::ResetAllForTests();

    _engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(RANDOM_SEED);
    _physics = &engine::physics::PhysicsSystem::Install(*_engine, WorldSettings());
    ApplyLayerCollisions(*_physics);
    _ui = &engine::ui::UiSystem::Install(*_engine);

    _applicationSettings = &ApplicationSettings::Load(engine::resources::Resources::Instance());
    _debugSettings = std::make_unique<DebugSettings>();
    _project = std::make_unique<engine::di::Container>();
    engine::di::Container& c = *_project;
    c.Bind<IRemoteConfig>().FromInstance(_remoteConfig);
    c.Bind<DebugSettings>().FromInstance(*_debugSettings);
    c.Bind<PlayerFacade::Settings>().FromInstance(std::make_unique<PlayerFacade::Settings>(_applicationSettings->playerSettings()));
    c.Bind<Domino::Settings>().FromInstance(std::make_unique<Domino::Settings>(_applicationSettings->dominoSettings()));
    c.Bind<TopplingDetector::Settings>().FromInstance(std::make_unique<TopplingDetector::Settings>(_applicationSettings->topplingSettings()));
    c.Bind<FixedUpdateTimestepVO>().FromInstance(std::make_unique<FixedUpdateTimestepVO>(_applicationSettings->fixedUpdateTimestep()));
    SignalBusInstaller().InstallBindings(c);
    SignalInstaller().InstallBindings(c);
}

HeadlessGame::~HeadlessGame() {
    // Scene objects may hold on to project bindings: they go first.
    _engine.reset();
    _project.reset();
    SaveDataInstances::ResetAllForTests();
}

void HeadlessGame::Step(int frames) { _engine->StepFrames(frames, FRAME_SECONDS); }

float HeadlessGame::time() const { return engine::Time::time(); }

void HeadlessGame::PointerDown(glm::vec2 position) { _ui->pointer().Down(position); }

void HeadlessGame::PointerMove(glm::vec2 position) { _ui->pointer().Move(position); }

void HeadlessGame::PointerUp(glm::vec2 position) { _ui->pointer().Up(position); }

}  // namespace clackway::testing
