#pragma once
// The scenes that open on top of a level, played headless: a stand-in "Game" scene whose container binds what the
// real game scene gives them (the level, the balance the level started with, the continue tuning, the catalogue,
// the save records, analytics and a remote configuration a test can change), the continue, level-failed and chest
// room scenes registered with the scene-loading service, the desktop ads kit driven by the frame loop, the
// signals they fire recorded, and helpers that find objects by name and tap them with synthetic pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/continue/ContinueSettings.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/LevelFailedScene.h"
#include "game/scenes/SceneBuilding.h"
#include "game/scenes/ScratchScene.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsReporter.h"
#include "platform/AdsKit.h"
#include "tests/support/HeadlessGame.h"

namespace clackway::testing {

// The project's remote configuration with the doubled key reward switchable.
class KeyRewardRemoteConfig final : public IRemoteConfig {
public:
    explicit KeyRewardRemoteConfig(const IRemoteConfig& base) : _base(base) {}
    std::optional<bool> doubleKeyRewardOverride;

    bool bumper() const override { return _base.bumper(); }
    bool crash() const override { return _base.crash(); }
    std::string playerSettings() const override { return _base.playerSettings(); }
    bool line() const override { return _base.line(); }
    bool coin() const override { return _base.coin(); }
    std::int32_t levelMastersIndex() const override { return _base.levelMastersIndex(); }
    bool skinPoint() const override { return _base.skinPoint(); }
    std::vector<std::int32_t> keyLevels() const override { return _base.keyLevels(); }
    bool doubleKeyReward() const override { return doubleKeyRewardOverride.value_or(_base.doubleKeyReward()); }
    InterstitialAdTiming interstitialAdTiming() const override { return _base.interstitialAdTiming(); }
    bool interstitialAdWhenRetry() const override { return _base.interstitialAdWhenRetry(); }

private:
    const IRemoteConfig& _base;
};

class ContinueSceneRig {
public:
    static constexpr float FRAME = HeadlessGame::FRAME_SECONDS;

    explicit ContinueSceneRig(const std::string& name, platform::AdsKit::Mode mode = platform::AdsKit::Mode::Ready)
        : game(name), remoteConfig(game.remoteConfig()) {
        platform::AdsKit::Instance().Reset({}, mode);
        platform::AdsKitDriver::EnsureOn(game.engine());
        AdManager::ResetInstance();

        engine::di::Container& project = game.project();
        loading = project.TryResolve<engine::di::SceneLoading>();
        if (!loading) {
            _ownLoading = std::make_unique<engine::di::SceneLoading>(game.engine().sceneManager(), project);
            loading = _ownLoading.get();
        }
        continueLoader = Loader<ContinueSceneLoader>(_ownContinue);
        levelFailedLoader = Loader<LevelFailedSceneLoader>(_ownLevelFailed);
        scratchLoader = Loader<ScratchSceneLoader>(_ownScratch);
        loading->RegisterScene(std::string(ContinueSceneLoader::SCENE_NAME), &BuildContinueScene);
        loading->RegisterScene(std::string(LevelFailedSceneLoader::SCENE_NAME), &BuildLevelFailedScene);
        loading->RegisterScene(std::string(ScratchSceneLoader::SCENE_NAME), &BuildScratchScene);
        loading->RegisterScene(std::string(GameSceneLoader::SCENE_NAME),
                               [this](engine::Scene& scene, engine::di::SceneContext& context) {
                                   // The game's own UI input, which the chest room holds while a chest opens.
                                   scene.CreateGameObject("GameStandIn").AddComponent<engine::ui::EventSystem>();
                                   context.AddInstaller([this](engine::di::Container& c) { BindGameScene(c); });
                               });
        _continueSignals = bus().Subscribe<ContinueSignal>([this](const ContinueSignal& signal) {
            continueSignals.push_back(signal.state());
            continueSignalTimes.push_back(engine::Time::unscaledTime());
        });
        _retrySignals = bus().Subscribe<FailedRetrySignal>(
            [this](const FailedRetrySignal& signal) { retrySignals.push_back(signal.coin().value()); });
    }

    engine::di::SignalBus& bus() { return game.project().Resolve<engine::di::SignalBus>(); }
    SkinSaveData& skins() { return SkinSaveData::Instance(); }
    CoinBalanceSaveData& coins() { return CoinBalanceSaveData::Instance(); }
    platform::AdsKit& ads() { return platform::AdsKit::Instance(); }

    // Loads the stand-in game scene, then the named scene on top as the level run loop does.
    void Open(SceneLoader& loader) {
        Load(loading->LoadSceneAsync(std::string(GameSceneLoader::SCENE_NAME), engine::LoadSceneMode::Single));
        Load(loader.LoadAsync(engine::LoadSceneMode::Additive));
    }

    bool IsLoaded(std::string_view sceneName) {
        engine::Scene* scene = game.engine().sceneManager().GetSceneByName(sceneName);
        return scene && scene->isLoaded();
    }

    // The object of that name in the loaded scene (inactive ones too), or null.
    engine::GameObject* Find(std::string_view sceneName, std::string_view objectName) {
        engine::Scene* scene = game.engine().sceneManager().GetSceneByName(sceneName);
        return scene ? scenes::FindObject(*scene, std::string(objectName)) : nullptr;
    }

    engine::GameObject& Object(std::string_view sceneName, std::string_view objectName) {
        engine::GameObject* object = Find(sceneName, objectName);
        if (!object) throw std::runtime_error("no object " + std::string(objectName));
        return *object;
    }

    template <typename T>
    T& Get(std::string_view sceneName, std::string_view objectName) {
        T* component = Object(sceneName, objectName).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + std::string(objectName));
        return *component;
    }

    // A press and release at the centre of the object's rectangle, a frame each.
    void Tap(engine::GameObject& object) {
        const glm::vec2 centre = engine::ui::RectTransform::On(object).worldRect().center();
        game.PointerDown(centre);
        game.Step();
        game.PointerUp(centre);
        game.Step();
    }
    void Tap(std::string_view sceneName, std::string_view objectName) { Tap(Object(sceneName, objectName)); }

    // Frames that make up the given seconds at the fixed frame time.
    static int Frames(float seconds) { return static_cast<int>(seconds / FRAME + 0.5f); }

    HeadlessGame game;
    engine::di::SceneLoading* loading = nullptr;
    ContinueSceneLoader* continueLoader = nullptr;
    LevelFailedSceneLoader* levelFailedLoader = nullptr;
    ScratchSceneLoader* scratchLoader = nullptr;
    KeyRewardRemoteConfig remoteConfig;
    ContinueSettings continueSettings{5.0f, ContinueSettings::TimeScale(0.5f, 0.0f, 1.0f, "OutQuad"), 5};
    SkinMastersVO catalogue{{SkinMasterVO("Wood", "Skins/Wood")},
                            {SkinMasterVO("Candy", "Skins/Candy")},
                            {SkinMasterVO("Gold", "Skins/Gold"), SkinMasterVO("Neon", "Skins/Neon"),
                             SkinMasterVO("Galaxy", "Skins/Galaxy")}};
    AnalyticsReporter reporter;
    std::int32_t levelIndex = 4;
    CoinBalanceVO startBalance{120};
    std::vector<ContinueSignal::State> continueSignals;
    std::vector<float> continueSignalTimes;
    std::vector<std::int32_t> retrySignals;

private:
    template <typename T>
    T* Loader(std::unique_ptr<T>& own) {
        if (T* bound = game.project().TryResolve<T>()) return bound;
        own = std::make_unique<T>(*loading, nullptr);
        return own.get();
    }

    void Load(engine::rx::Observable<engine::rx::Unit> load) {
        bool done = false;
        engine::rx::Subscription sub = load.Subscribe([&done](const engine::rx::Unit&) { done = true; });
        ASSERT_TRUE(game.StepUntil([&done] { return done; }, 10));
    }

    // What the real game scene (and, where the fixture's project lacks them, the project) binds.
    void BindGameScene(engine::di::Container& c) {
        const glm::vec3 path[] = {{0, 0, 0}, {0, 0, 10}};
        c.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(LevelMasterVO(path, "Stage", 4.0f), levelIndex));
        c.Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(startBalance));
        c.Bind<ContinueSettings>().FromInstance(continueSettings);
        c.Bind<SkinMastersVO>().FromInstance(catalogue);
        c.Bind<IRemoteConfig>().FromInstance(remoteConfig);
        if (!c.HasBinding<SkinSaveData>()) c.Bind<SkinSaveData>().FromInstance(SkinSaveData::Instance());
        if (!c.HasBinding<CoinBalanceSaveData>())
            c.Bind<CoinBalanceSaveData>().FromInstance(CoinBalanceSaveData::Instance());
        if (!c.HasBinding<AnalyticsReporter>()) c.Bind<AnalyticsReporter>().FromInstance(reporter);
        if (!c.HasBinding<ContinueSceneLoader>()) c.Bind<ContinueSceneLoader>().FromInstance(*continueLoader);
        if (!c.HasBinding<LevelFailedSceneLoader>()) c.Bind<LevelFailedSceneLoader>().FromInstance(*levelFailedLoader);
        if (!c.HasBinding<ScratchSceneLoader>()) c.Bind<ScratchSceneLoader>().FromInstance(*scratchLoader);
    }

    std::unique_ptr<engine::di::SceneLoading> _ownLoading;
    std::unique_ptr<ContinueSceneLoader> _ownContinue;
    std::unique_ptr<LevelFailedSceneLoader> _ownLevelFailed;
    std::unique_ptr<ScratchSceneLoader> _ownScratch;
    engine::rx::Subscription _continueSignals;
    engine::rx::Subscription _retrySignals;
};

}  // namespace clackway::testing
