/*
 * Brings up an engine and a project container for one test and drives them frame by frame. The
 * constructor settles the data folder, then creates the engine and its systems, then fills the
 * container from the content settings and from members of this object. A test then alternates
 * pointer calls with Step, and the destructor takes the pieces down in a set order.
 */
#include "tests/support/HeadlessGame.h"

#include <cstdlib>
#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/Resources.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/SignalBusInstaller.h"
#include "game/flow/SignalInstaller.h"
#include "game/player/Domino.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerInstaller.h"
#include "game/progression/ApplicationSettings.h"
#include "game/progression/SaveDataInstances.h"
#include "game/services/DebugSettings.h"

namespace clackway::testing {

HeadlessGame::HeadlessGame(const std::string& name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    // With the variable unset, the name "drag" gives <temp dir>/headless/drag. Everything below
    // that folder is deleted, so two games alive together need different names.
    _dataFolder =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "headless" / name;
    std::filesystem::remove_all(_dataFolder);
    engine::save::DataFolder::Set(_dataFolder);
    // Cached records belong to the process, not to this object, so an earlier test's progress
    // would otherwise show up here.
    SaveDataInstances::ResetAllForTests();

    _engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(RANDOM_SEED);
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    _physics = &engine::physics::PhysicsSystem::Install(*_engine, DominoTemplateSettings::Load(resources).world);
    DominoPrefabs::ConfigureLayers(*_physics);
    PlayerInstaller::ConfigureLayers(*_physics);
    engine::anim::AnimationSystem::Install(*_engine);
    _ui = &engine::ui::UiSystem::Install(*_engine);

    _applicationSettings = &ApplicationSettings::Load(resources);
    _debugSettings = std::make_unique<DebugSettings>();
    _project = std::make_unique<engine::di::Container>();
    engine::di::Container& c = *_project;
    c.Bind<IRemoteConfig>().FromInstance(_remoteConfig);
    c.Bind<DebugSettings>().FromInstance(*_debugSettings);
    // The settings records are copied into new objects that are handed over with their ownership.
    // The remote configuration and debug settings above are members passed by reference, so they
    // must outlive the container.
    c.Bind<PlayerFacade::Settings>().FromInstance(
        std::make_unique<PlayerFacade::Settings>(_applicationSettings->playerSettings()));
    c.Bind<Domino::Settings>().FromInstance(std::make_unique<Domino::Settings>(_applicationSettings->dominoSettings()));
    c.Bind<TopplingDetector::Settings>().FromInstance(
        std::make_unique<TopplingDetector::Settings>(_applicationSettings->topplingSettings()));
    c.Bind<FixedUpdateTimestepVO>().FromInstance(
        std::make_unique<FixedUpdateTimestepVO>(_applicationSettings->fixedUpdateTimestep()));
    SignalBusInstaller().InstallBindings(c);
    SignalInstaller().InstallBindings(c);
}

HeadlessGame::~HeadlessGame() {
    // Scene objects may hold on to project bindings: they go first.
    _engine.reset();
    // Released explicitly, while the members it was given by reference still exist.
    _project.reset();
    SaveDataInstances::ResetAllForTests();
}

// Step(30) advances the game by half a second.
void HeadlessGame::Step(int frames) { _engine->StepFrames(frames, FRAME_SECONDS); }

float HeadlessGame::time() const { return engine::Time::time(); }

void HeadlessGame::PointerDown(glm::vec2 position) { _ui->pointer().Down(position); }

void HeadlessGame::PointerMove(glm::vec2 position) { _ui->pointer().Move(position); }

void HeadlessGame::PointerUp(glm::vec2 position) { _ui->pointer().Up(position); }

}  // namespace clackway::testing
