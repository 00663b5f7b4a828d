#pragma once
// The result scenes played headless: a stand-in "Game" scene whose container binds what the real game scene gives
// the scenes on top of it (the level, the starting balance, the applied skin, the theme, the optional gauge
// snapshot), the level-cleared and new-skin scenes registered with the scene-loading service, the desktop ads kit
// driven by the frame loop, and helpers that find objects by name and tap them with synthetic pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/Waits.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinPointDiffVO.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/scenes/NewSkinScene.h"
#include "game/scenes/SceneBuilding.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsReporter.h"
#include "platform/AdsKit.h"
#include "tests/support/HeadlessGame.h"

namespace clackway::testing {

class LevelClearedSceneRig {
public:
    // Seconds of real time after which the desktop kit has a rewarded advert ready, with margin.
    static constexpr int FRAMES_UNTIL_ADVERT_READY = 2 * 60;

    explicit LevelClearedSceneRig(const std::string& name, platform::AdsKit::Mode mode = platform::AdsKit::Mode::Ready)
        : game(name) {
        platform::AdsKit::Instance().Reset({}, mode);
        platform::AdsKitDriver::EnsureOn(game.engine());
        AdManager::ResetInstance();

        engine::di::Container& project = game.project();
        loading = project.TryResolve<engine::di::SceneLoading>();
        if (!loading) {
            _ownLoading = std::make_unique<engine::di::SceneLoading>(game.engine().sceneManager(), project);
            loading = _ownLoading.get();
        }
        newSkinLoader = project.TryResolve<NewSkinSceneLoader>();
        if (!newSkinLoader) {
            _ownNewSkinLoader = std::make_unique<NewSkinSceneLoader>(*loading, nullptr);
            newSkinLoader = _ownNewSkinLoader.get();
        }
        levelClearedLoader = project.TryResolve<LevelClearedSceneLoader>();
        if (!levelClearedLoader) {
            _ownLevelClearedLoader = std::make_unique<LevelClearedSceneLoader>(*loading, nullptr);
            levelClearedLoader = _ownLevelClearedLoader.get();
        }
        loading->RegisterScene(std::string(LevelClearedSceneLoader::SCENE_NAME), &BuildLevelClearedScene);
        loading->RegisterScene(std::string(NewSkinSceneLoader::SCENE_NAME), &BuildNewSkinScene);
        loading->RegisterScene(std::string(GameSceneLoader::SCENE_NAME),
                               [this](engine::Scene& scene, engine::di::SceneContext& context) {
                                   scene.CreateGameObject("GameStandIn");
                                   context.AddInstaller([this](engine::di::Container& c) { BindGameScene(c); });
                               });
        _signals = bus().Subscribe<StartNextLevelSignal>(
            [this](const StartNextLevelSignal& signal) { nextLevelSignals.push_back(signal.coin().value()); });
    }

    engine::di::SignalBus& bus() { return game.project().Resolve<engine::di::SignalBus>(); }
    SkinPointSaveData& skinPoints() { return SkinPointSaveData::Instance(); }
    CoinBalanceSaveData& coins() { return CoinBalanceSaveData::Instance(); }
    SkinSaveData& skins() { return SkinSaveData::Instance(); }

    // The gauge snapshot a game scene in skin-point mode binds: target Candy, then Ice.
    void SetGauge(std::int32_t required, std::int32_t current, std::optional<std::string> next = "Ice") {
        skinPoint.emplace(catalogue.rewardUnlockables()[0], required, current, "SkinThumbnails/Candy", std::move(next));
        skinPoints().setCurrentSkinCode("Candy");
        for (std::int32_t i = 0; i < current; ++i) skinPoints().AddPoint(1);
    }

    // Loads the stand-in game scene, then the level-cleared scene on top as the level run loop does.
    void OpenLevelCleared(CoinBalanceVO collected, SkinPointDiffVO earned, bool claim) {
        Load(loading->LoadSceneAsync(std::string(GameSceneLoader::SCENE_NAME), engine::LoadSceneMode::Single));
        Load(levelClearedLoader->LoadAsync(
            engine::LoadSceneMode::Additive, [collected, earned, claim](engine::di::Container& c) {
                c.Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(collected));
                c.Bind<SkinPointDiffVO>().FromInstance(std::make_unique<SkinPointDiffVO>(earned));
                if (claim) c.Bind<EnableClaimButtonVO>().AsSingle();
            }));
    }

    // Loads the stand-in game scene, then the new-skin scene on top offering `offered` (none: no binding).
    void OpenNewSkin(const SkinMasterVO* offered) {
        Load(loading->LoadSceneAsync(std::string(GameSceneLoader::SCENE_NAME), engine::LoadSceneMode::Single));
        std::optional<SkinMasterVO> skin;
        if (offered) skin = *offered;
        Load(newSkinLoader->LoadAsync(engine::LoadSceneMode::Additive, [skin](engine::di::Container& c) {
            if (skin) c.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(*skin));
        }));
    }

    // The stored entry of a save record, or null when none was written.
    static nlohmann::json Saved(std::string_view key) {
        return engine::save::SaveStore().Load(key).value_or(nlohmann::json());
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

    template <typename T>
    T& Get(std::string_view sceneName, std::string_view objectName) {
        engine::GameObject* object = Find(sceneName, objectName);
        if (!object) throw std::runtime_error("no object " + std::string(objectName));
        T* component = object->GetComponent<T>();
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
    void Tap(std::string_view sceneName, std::string_view objectName) {
        engine::GameObject* object = Find(sceneName, objectName);
        ASSERT_NE(object, nullptr) << objectName;
        Tap(*object);
    }

    HeadlessGame game;
    engine::di::SceneLoading* loading = nullptr;
    NewSkinSceneLoader* newSkinLoader = nullptr;
    LevelClearedSceneLoader* levelClearedLoader = nullptr;
    SkinMastersVO catalogue{{SkinMasterVO("Wood", "Skins/Wood", {}, {engine::Color::White()})},
                            {SkinMasterVO("Candy", "Skins/Candy", {}, {engine::Color::Red(), engine::Color::Blue()}),
                             SkinMasterVO("Ice", "Skins/Ice", {}, {engine::Color::White()}),
                             SkinMasterVO("Lava", "Skins/Lava"), SkinMasterVO("Forest", "Skins/Forest")},
                            {}};
    AnalyticsReporter reporter;
    std::optional<SkinPointVO> skinPoint;
    std::int32_t levelIndex = 6;
    SkinMasterVO appliedSkin = SkinMasterVO::Default();
    CoinBalanceVO startBalance{100};
    std::vector<std::int32_t> nextLevelSignals;

private:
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
        c.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(appliedSkin));
        c.Bind<LevelThemeMasterVO>().FromInstance(std::make_unique<LevelThemeMasterVO>());
        if (skinPoint) c.Bind<SkinPointVO>().FromInstance(std::make_unique<SkinPointVO>(*skinPoint));
        if (!c.HasBinding<SkinMastersVO>()) c.Bind<SkinMastersVO>().FromInstance(catalogue);
        if (!c.HasBinding<SkinSaveData>()) c.Bind<SkinSaveData>().FromInstance(SkinSaveData::Instance());
        if (!c.HasBinding<SkinPointSaveData>()) c.Bind<SkinPointSaveData>().FromInstance(SkinPointSaveData::Instance());
        if (!c.HasBinding<CoinBalanceSaveData>())
            c.Bind<CoinBalanceSaveData>().FromInstance(CoinBalanceSaveData::Instance());
        if (!c.HasBinding<AnalyticsReporter>()) c.Bind<AnalyticsReporter>().FromInstance(reporter);
        if (!c.HasBinding<NewSkinSceneLoader>()) c.Bind<NewSkinSceneLoader>().FromInstance(*newSkinLoader);
    }

    std::unique_ptr<engine::di::SceneLoading> _ownLoading;
    std::unique_ptr<NewSkinSceneLoader> _ownNewSkinLoader;
    std::unique_ptr<LevelClearedSceneLoader> _ownLevelClearedLoader;
    engine::rx::Subscription _signals;
};

}  // namespace clackway::testing
