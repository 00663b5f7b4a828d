#pragma once
// Loads scenes that carry a container: a registered builder lays out the scene's objects and lists its installers
// on the SceneContext it is handed; the scene's container hangs under a parent (the project container by default,
// the game scene's for scenes added on top of it) and receives a load's extra bindings before any object is built.
// The context runs (install, inject, Initialize) only after every object of the scene has woken.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine {
class Scene;
}

namespace engine::di {

class Container;
class SceneContext;

class SceneLoading {
public:
    // Lays out one scene: creates its objects and adds its installers to the context (it does not call Run).
    using Builder = std::function<void(engine::Scene&, SceneContext&)>;

    // Both must outlive this service.
    SceneLoading(engine::SceneManager& scenes, Container& project);
    ~SceneLoading();
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    // Registers (or replaces) the builder of a named scene; a plain SceneManager::LoadScene of that name builds
    // it under the project container without extra bindings.
    void RegisterScene(std::string name, Builder builder);

    // Lazy: nothing happens before subscription; disposing before the load starts cancels it. Emits once and
    // completes after the scene is built, awake and initialised. The scene's container gets `parent` (default:
    // the project container) and the extra bindings, which hide same-typed bindings of the parent. A parent that
    // is another loaded scene's container makes the new scene a child of that scene: it is unloaded before it.
    // An unregistered name fails the stream with ArgumentError("sceneName").
    [[nodiscard]] rx::Observable<rx::Unit> LoadSceneAsync(std::string name, engine::LoadSceneMode mode,
                                                          std::function<void(Container&)> extraBindings = {},
                                                          Container* parent = nullptr);

    // The container of the loaded scene of that name, or null (so scenes added on top can take the game
    // scene's as parent).
    Container* SceneContainer(std::string_view sceneName) const;

    // The scene manager the scenes load into (for unloads and the unloaded events).
    engine::SceneManager& sceneManager() const noexcept;

    // The project container the scenes hang under by default.
    Container& projectContainer() const noexcept;
    // The context of a loaded scene, or null.
    static SceneContext* ContextOf(const engine::Scene& scene);

private:
    // Shared with the loads and builders handed to the scene manager, which may outlive this service.
    struct State;

    std::shared_ptr<State> _state;
};

}  // namespace engine::di
