/*
 * Wraps scene loads and unloads in observables that do nothing until subscribed. LoadAsync hands
 * its arguments to LoadRoutine, a coroutine that drives the background and the load, while
 * UnloadAsync and UnloadedAsObservable filter the scene manager's unload events by name. The
 * loader is captured by pointer and does not own its camera, so both must outlive a load started
 * through it.
 */
#include "game/flow/SceneLoader.h"

#include "engine/di/Container.h"
#include "engine/di/SceneLoading.h"
#include "engine/routine/RxTime.h"
#include "engine/routine/Waits.h"
#include "game/levels/LevelVO.h"
#include "game/player/BackgroundCamera.h"
#include "game/progression/CoinBalanceVO.h"

namespace clackway {

namespace {

// The name and both callbacks are taken by value because the coroutine must hold them across its
// awaits; `loading`, `camera` and `parent` are not owned and must stay alive until it ends.
engine::Routine LoadRoutine(engine::di::SceneLoading& loading, BackgroundCamera* camera, std::string name,
                            engine::LoadSceneMode mode, SceneLoader::ExtraBindings extraBindings,
                            SceneLoader::ExtraBindings extraBindingsLate, engine::di::Container* parent) {
    if (camera) camera->Show();
    // The background is drawn once before the load starts.
    co_await engine::EndOfFrame{};
    std::function<void(engine::di::Container&)> bindings;
    // With neither callback the function stays empty. With both, the late one runs second on the
    // same container, when the first one's bindings are already in.
    if (extraBindings || extraBindingsLate) {
        bindings = [extraBindings = std::move(extraBindings),
                    extraBindingsLate = std::move(extraBindingsLate)](engine::di::Container& c) {
            if (extraBindings) extraBindings(c);
            if (extraBindingsLate) extraBindingsLate(c);
        };
    }
    engine::rx::Observable<engine::rx::Unit> load = loading.LoadSceneAsync(name, mode, std::move(bindings), parent);
    co_await engine::Await(std::move(load));
    if (camera) camera->Hide();
}

}  // namespace

SceneLoader::SceneLoader(engine::di::SceneLoading& sceneLoader, BackgroundCamera* camera)
    : _sceneLoader(sceneLoader), _camera(camera) {}

engine::rx::Observable<engine::rx::Unit> SceneLoader::LoadAsync(engine::LoadSceneMode loadMode,
                                                                ExtraBindings extraBindings, ContainerMode,
                                                                ExtraBindings extraBindingsLate) {
    // The parent is looked up when the load starts, not when it is asked for.
    return engine::rx::FromRoutine(
        [this, loadMode, extraBindings = std::move(extraBindings), extraBindingsLate = std::move(extraBindingsLate)] {
            // Only an additive scene gets a parent; a Single load replaces the game scene, so that
            // scene's container must not be the parent.
            engine::di::Container* parent = loadMode == engine::LoadSceneMode::Additive ? ParentContainer() : nullptr;
            // The callbacks are passed on as copies, so a second subscription still finds them
            // intact.
            return LoadRoutine(_sceneLoader, _camera, std::string(sceneName()), loadMode, extraBindings,
                               extraBindingsLate, parent);
        });
}

engine::rx::Observable<engine::rx::Unit> SceneLoader::UnloadAsync() {
    return engine::rx::Observable<engine::rx::Unit>::Create([this](engine::rx::Observer<engine::rx::Unit> observer) {
        const std::string name(sceneName());
        // Watching starts before the unload is asked for, so that an event raised inside
        // UnloadScene is not missed.
        engine::rx::Subscription watch = _sceneLoader.sceneManager()
                                             .sceneUnloaded()
                                             .Where([name](const std::string& n) { return n == name; })
                                             .First()
                                             .Subscribe([observer](const std::string&) {
                                                 observer.OnNext(engine::rx::Unit{});
                                                 observer.OnCompleted();
                                             });
        if (!_sceneLoader.sceneManager().UnloadScene(name)) {
            // Nothing to unload: report done at once rather than never.
            observer.OnNext(engine::rx::Unit{});
            observer.OnCompleted();
        }
        return watch;
    });
}

engine::rx::Observable<engine::rx::Unit> SceneLoader::UnloadedAsObservable() {
    const std::string name(sceneName());
    return _sceneLoader.sceneManager()
        .sceneUnloaded()
        .Where([name](const std::string& n) { return n == name; })
        .AsUnit();
}

engine::di::Container* SceneLoader::ParentContainer() const {
    // Looks up the game scene by its fixed name; sceneName() would ask for the loader's own scene
    // instead.
    return _sceneLoader.SceneContainer(GameSceneLoader::SCENE_NAME);
}

engine::rx::Observable<engine::rx::Unit> GameSceneLoader::LoadAsync(std::optional<LevelVO> level,
                                                                    std::optional<CoinBalanceVO> coin) {
    // Both values are captured by copy, since this lambda runs when the new scene's container is
    // filled, after this call has returned. A missing level leaves LevelVO unbound here, while a
    // missing coin still binds a balance of 0.
    return SceneLoader::LoadAsync(engine::LoadSceneMode::Single, [level = std::move(level),
                                                                  coin](engine::di::Container& container) {
        if (level) container.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(*level));
        container.Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(coin.value_or(CoinBalanceVO(0))));
    });
}

}  // namespace clackway
