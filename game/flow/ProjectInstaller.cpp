/*
 * Fills a container from three sources: objects made here, shared Instance() records, and copies
 * of values read from the assets given through SetReferences, which therefore has to be called
 * before InstallBindings. Initialize is a separate step that uses neither the references nor the
 * container: it starts a coroutine that waits for back presses and ends by quitting the
 * application.
 */
#include "game/flow/ProjectInstaller.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/progression/ApplicationSettings.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/DebugSettings.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/RemoteConfig.h"
#include "game/services/Toast.h"

namespace clackway {

namespace {

// T is deduced from the argument, so a value is bound under its own type, and two values of one
// type would compete for the same key.
template <typename T>
void BindCopy(engine::di::Container& container, const T& value) {
    container.Bind<T>().FromInstance(std::make_unique<T>(value));
}

// TLoader appears in no parameter, so callers must name it. A null camera is allowed, as a load
// tests it before use; `loading` is kept by reference and has to outlive the loader.
template <typename TLoader>
void BindLoader(engine::di::Container& container, engine::di::SceneLoading& loading, BackgroundCamera* camera) {
    container.Bind<TLoader>().FromInstance(std::make_unique<TLoader>(loading, camera));
}

}  // namespace

void ProjectInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<DebugSettings>().FromInstance(std::make_unique<DebugSettings>());
    container.Bind<AnalyticsReporter>().FromInstance(std::make_unique<AnalyticsReporter>());
    container.BindInstance(LevelProgressSaveData::Instance());
    container.BindInstance(CoinBalanceSaveData::Instance());
    container.BindInstance(SkinSaveData::Instance());
    container.BindInstance(SkinPointSaveData::Instance());

    // From here on the pointers are dereferenced without a test, so the four assets and
    // sceneLoading must be set; only backgroundCamera and remoteConfig may stay null.
    BindCopy(container, _refs.levelThemeMastersAsset->defaultTheme());
    BindCopy(container, _refs.levelThemeMastersAsset->themes());

    const ApplicationSettings& settings = *_refs.settings;
    BindCopy(container, settings.playerSettings());
    BindCopy(container, settings.dominoSettings());
    BindCopy(container, settings.topplingSettings());
    BindCopy(container, settings.gameCameraSettings());
    BindCopy(container, settings.continueSettings());
    BindCopy(container, settings.fixedUpdateTimestep());

    BindCopy(container, _refs.skinMastersAsset->masters());
    BindCopy(container, *_refs.requiredSkinPointMasterAsset);
    if (_refs.remoteConfig)
        container.Bind<IRemoteConfig>().FromInstance(*_refs.remoteConfig);
    else
        container.Bind<IRemoteConfig>().FromInstance(std::make_unique<RemoteConfig>());

    engine::di::SceneLoading& loading = *_refs.sceneLoading;
    BindLoader<GameSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<SelectSkinSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<LevelFailedSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<ContinueSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<LevelClearedSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<ScratchSceneLoader>(container, loading, _refs.backgroundCamera);
    BindLoader<NewSkinSceneLoader>(container, loading, _refs.backgroundCamera);
}

void ProjectInstaller::Initialize() {
    SubscribeBackButton();
}

void ProjectInstaller::SubscribeBackButton() {
    StartRoutine(BackButtonRoutine());
}

engine::Routine ProjectInstaller::BackButtonRoutine() {
    for (;;) {
        engine::WaitUntil pressed([] { return engine::Input::GetBackKeyDown(); });
        co_await pressed;
        // Moves past the frame of the first press; otherwise the loop below would read that same
        // key-down as the second one.
        co_await engine::NextFrame{};
        Toast::Show("Press BACK again to exit", Toast::LENGTH_SHORT);
        // With a window opened at 10.0 the limit is 12.0: a press at 11.5 quits, while one at 12.5
        // counts as a new first press and shows the toast again.
        const float until = engine::Time::unscaledTime() + BACK_AGAIN_SECONDS;
        bool again = false;
        while (engine::Time::unscaledTime() < until) {
            if (engine::Input::GetBackKeyDown()) {
                again = true;
                break;
            }
            co_await engine::NextFrame{};
        }
        // The inner break leaves only the polling loop, so the flag is needed to leave the outer
        // one too.
        if (again) break;
    }
    engine::Application::Quit();
}

}  // namespace clackway
