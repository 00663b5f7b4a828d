/*
 * Assembles the running game: engine and systems first, then the objects that outlive scenes, then
 * the project container, and at last optional sound and the scene registrations. The constructor
 * loads no scene; Start requests the loading scene, and Step drives the engine from there. Scene
 * containers hang under the project container, which is why the destructor takes things down in a
 * fixed order.
 */
#include "game/scenes/GameApplication.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/di/Context.h"
#include "engine/di/SceneLoading.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ProjectInstaller.h"
#include "game/flow/SignalBusInstaller.h"
#include "game/flow/SignalInstaller.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/player/BackgroundCamera.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerInstaller.h"
#include "game/progression/ApplicationSettings.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SaveDataInstances.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/scenes/AdvertOverlay.h"
#include "game/scenes/GameIcons.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PhoneOverlays.h"
#include "game/scenes/SkinThumbnailBaker.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NativeUtils.h"
#include "game/sound/GameSound.h"
#include "game/sound/GameSoundSettings.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"

namespace clackway {

GameApplication::GameApplication(Options options) {
    // Application and Input state is process-wide, so it is cleared before the new engine exists;
    // otherwise a quit request from an earlier run would still be set.
    engine::Application::Reset();
    engine::Input::Reset();
    _engine = std::make_unique<engine::Engine>();
    // Seeded before the systems and content below are set up, so whatever they draw follows from
    // options.seed.
    engine::Random::InitState(static_cast<int>(options.seed));

    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    _physics = &engine::physics::PhysicsSystem::Install(*_engine, DominoTemplateSettings::Load(resources).world);
    DominoPrefabs::ConfigureLayers(*_physics);
    PlayerInstaller::ConfigureLayers(*_physics);
    engine::anim::AnimationSystem::Install(*_engine);
    _ui = &engine::ui::UiSystem::Install(*_engine);
    GameIcons::PaintInto(_ui->sprites());
    platform::AdsKitDriver::EnsureOn(*_engine);

    // What lives for the whole run sits on one object that no scene load destroys.
    engine::GameObject& root = engine::GameObject::Create("ProjectContext");
    // The objects created under this root further down are kept along with it.
    _engine->sceneManager().DontDestroyOnLoad(root);
    root.AddComponent<engine::ui::EventSystem>();
    _advertCard = &BuildAdvertOverlay(root.transform());
    _phoneOverlays = &BuildPhoneOverlays(root.transform());
    engine::GameObject& backgroundObject = engine::GameObject::Create("BackgroundCamera", &root.transform());
    // The inner AddComponent runs first, so the Camera already exists when the BackgroundCamera is
    // constructed with it.
    auto& backgroundCamera =
        backgroundObject.AddComponent<BackgroundCamera>(backgroundObject.AddComponent<engine::Camera>());
    // Starts hidden; the installer receives a reference to it below.
    backgroundCamera.Hide();

    _project = std::make_unique<engine::di::Context>();
    // Takes the project's container, so the context has to be created first.
    _sceneLoading = std::make_unique<engine::di::SceneLoading>(_engine->sceneManager(), _project->container());

    auto& installer = root.AddComponent<ProjectInstaller>();
    ProjectInstaller::References refs;
    refs.settings = &ApplicationSettings::Load(resources);
    refs.levelThemeMastersAsset = &LevelThemeMastersAsset::Load(resources);
    refs.skinMastersAsset = &SkinMastersAsset::Load(resources);
    // Reads the skin masters through refs, so it has to follow the line that loads them.
    _engine->AddSystem<SkinThumbnailBaker>(*_engine, *_ui, refs.skinMastersAsset->masters());
    refs.requiredSkinPointMasterAsset = &RequiredSkinPointMasterAsset::Load(resources);
    refs.sceneLoading = _sceneLoading.get();
    refs.backgroundCamera = &backgroundCamera;
    refs.remoteConfig = options.remoteConfig;
    // The references must be complete by now: they are handed over before Run carries out the
    // installers.
    installer.SetReferences(refs);

    _project->AddInstaller(std::make_unique<SignalBusInstaller>());
    _project->AddInstaller(std::make_unique<SignalInstaller>());
    _project->AddInstaller(installer);
    // The lambda captures the plain pointer; _sceneLoading keeps ownership, and the container only
    // gets a binding to the instance.
    engine::di::SceneLoading* loading = _sceneLoading.get();
    _project->AddInstaller([loading](engine::di::Container& c) { c.BindInstance(*loading); });
    _project->Run();
    // Runs as a separate step after Run, when the installers have made their bindings.
    installer.Initialize();

    // With neither a device nor an output path, no audio system and no GameSound are installed.
    // The block stands after Run because it resolves the SignalBus from the project container.
    if (options.audioOut || options.audioDevice) {
        const GameSoundSettings& sound = GameSoundSettings::Load(resources);
        engine::audio::AudioSystem::Options audio;
        audio.device = options.audioDevice;
        audio.wavPath = options.audioOut;
        audio.maxVoices = sound.maxVoices;
        GameSound::Sources sources;
        sources.physics = _physics;
        sources.signalBus = &_project->container().Resolve<engine::di::SignalBus>();
        sources.ui = _ui;
        GameSound::Install(*_engine, engine::audio::AudioSystem::Install(*_engine, audio), sound, sources);
    }

    RegisterScenes();
}

GameApplication::~GameApplication() {
    // Scenes (and their containers under the project's) go with the engine, before the project container.
    _startLoad.Dispose();
    // After the engine, _sceneLoading goes before _project because it was built on the project's
    // container. _physics, _ui, _advertCard and _phoneOverlays are plain pointers and must not be
    // used from here on.
    _engine.reset();
    _sceneLoading.reset();
    _project.reset();
}

void GameApplication::RegisterScenes() {
    RegisterGameScenes(*_sceneLoading);
}

void GameApplication::Start() {
    // The subscription is kept so that the destructor can dispose of it if the load is still under
    // way; the handler is empty because nothing has to follow the load here.
    _startLoad = _sceneLoading->LoadSceneAsync(LOADING_SCENE, engine::LoadSceneMode::Single)
                     .Subscribe([](const engine::rx::Unit&) {});
}

void GameApplication::Step(float seconds) {
    _engine->Step(seconds);
}

bool GameApplication::quitRequested() const {
    return engine::Application::quitRequested();
}

engine::di::Container& GameApplication::project() {
    return _project->container();
}

// Clears state that outlives a GameApplication, so that one run does not leak into the next in the
// same process. The constructor itself repeats only the Application and Input resets; save data,
// adverts, analytics, the native plugin and the time scale are reset here.
void GameApplication::ResetProcessWideServices() {
    SaveDataInstances::ResetAllForTests();
    platform::AdsKit::Instance().Reset();
    platform::AnalyticsSdk::Instance().Reset();
    AnalyticsManager::Instance().ResetLevelClock();
    NativeUtils::ResetPlugin();
    engine::Application::Reset();
    engine::Input::Reset();
    engine::Time::setTimeScale(1.0f);
}

}  // namespace clackway
