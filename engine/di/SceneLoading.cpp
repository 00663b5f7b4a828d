/*
 * Builds scenes around a SceneContext and offers their loading as a stream. RegisterScene stores a
 * builder and gives the scene manager a plain build callback, while LoadSceneAsync checks its
 * arguments on subscription and passes a callback of its own that carries the parent and extra
 * bindings. Both callbacks end in State::Build, which holds back the context's run until the scene
 * has woken. They reach the shared State through weak pointers, so a build that starts after the
 * service is gone throws instead of touching dead data.
 */
#include "engine/di/SceneLoading.h"

#include <unordered_map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"

namespace engine::di {

struct SceneLoading::State {
    State(engine::SceneManager& s, Container& p) : scenes(s), project(p) {}

    // The loaded scene whose context owns this container, or null.
    engine::Scene* SceneOf(const Container* container) const {
        for (engine::Scene* scene : scenes.loadedScenes()) {
            SceneContext* context = ContextOf(*scene);
            // The hasContainer test must come first: container() makes a container on first use,
            // and a search must not create one.
            if (context && context->hasContainer() && &context->container() == container) return scene;
        }
        return nullptr;
    }

    // One load of a scene: its context under parent, the extra bindings, the builder; the context runs once the
    // scene has woken.
    void Build(engine::Scene& scene, const std::string& name, Container* parent,
               const std::function<void(Container&)>& extraBindings) {
        auto it = builders.find(name);
        if (it == builders.end()) throw ArgumentError("sceneName", "no scene is registered as '" + name + "'");
        // A copy, so a builder that registers this same name again does not replace the function
        // it is running in.
        const Builder builder = it->second;
        GameObject& contextObject = scene.CreateGameObject("SceneContext");
        auto& context = contextObject.AddComponent<SceneContext>(parent ? parent : &project);
        // Set before the builder and the waking, because either may reach Run (the component's
        // Start calls it) while objects are still missing or asleep.
        context._holdRun = true;
        if (extraBindings) extraBindings(context.container());
        if (builder) builder(scene, context);
        // The flag has to be cleared before Run, which returns at once while it is set.
        scene.AfterAwake([&context] {
            context._holdRun = false;
            context.Run();
        });
    }

    engine::SceneManager& scenes;
    Container& project;
    std::unordered_map<std::string, Builder> builders;
};

SceneLoading::SceneLoading(engine::SceneManager& scenes, Container& project)
    : _state(std::make_shared<State>(scenes, project)) {}

SceneLoading::~SceneLoading() = default;

engine::SceneManager& SceneLoading::sceneManager() const noexcept {
    return _state->scenes;
}

Container& SceneLoading::projectContainer() const noexcept {
    return _state->project;
}

// Looks at the root objects only and returns the first match, so a context placed on a child
// object is not found.
SceneContext* SceneLoading::ContextOf(const engine::Scene& scene) {
    for (GameObject* root : scene.rootObjects())
        if (auto* context = root->GetComponent<SceneContext>()) return context;
    return nullptr;
}

void SceneLoading::RegisterScene(std::string name, Builder builder) {
    _state->builders[name] = std::move(builder);
    // The scene manager keeps the callback and may outlive this service; a strong pointer there
    // would keep State alive with references to a project container that may be gone.
    std::weak_ptr<State> weak = _state;
    _state->scenes.RegisterScene(name, [weak, name](engine::Scene& scene) {
        auto state = weak.lock();
        if (!state) throw InvalidOperationError("the scene-loading service of '" + name + "' is gone");
        state->Build(scene, name, nullptr, {});
    });
}

rx::Observable<rx::Unit> SceneLoading::LoadSceneAsync(std::string name, engine::LoadSceneMode mode,
                                                      std::function<void(Container&)> extraBindings,
                                                      Container* parent) {
    std::weak_ptr<State> weak = _state;
    // Everything is captured by value because the body runs once per subscription, possibly long
    // after this call returned, and each run repeats the checks against the scenes loaded at that
    // time.
    return rx::Observable<rx::Unit>::Create([weak, name = std::move(name), mode,
                                             extraBindings = std::move(extraBindings),
                                             parent](rx::Observer<rx::Unit> observer) -> rx::Subscription {
        auto fail = [&observer](auto error) {
            observer.OnError(std::make_exception_ptr(std::move(error)));
            return rx::Subscription{};
        };
        auto state = weak.lock();
        if (!state) return fail(InvalidOperationError("the scene-loading service is gone"));
        if (state->builders.count(name) == 0)
            return fail(ArgumentError("sceneName", "no scene is registered as '" + name + "'"));
        engine::Scene* parentScene = nullptr;
        // A null parent and the project container both leave parentScene null, so the new scene
        // depends on no other scene.
        if (parent && parent != &state->project) {
            parentScene = state->SceneOf(parent);
            if (!parentScene) return fail(ArgumentError("parent", "not the project's nor a loaded scene's container"));
            if (mode == engine::LoadSceneMode::Single)
                return fail(ArgumentError("parent", "a scene that replaces all others cannot hang under one of them"));
        }
        // One flag per subscription, shared by the disposal callback that sets it and the
        // options.cancelled test that reads it, so disposing one load does not cancel another.
        auto cancelled = std::make_shared<bool>(false);
        engine::LoadSceneOptions options;
        options.parent = parentScene;
        options.cancelled = [cancelled] { return *cancelled; };
        options.build = [weak, name, extraBindings, parent](engine::Scene& scene) {
            auto state = weak.lock();
            if (!state) throw InvalidOperationError("the scene-loading service of '" + name + "' is gone");
            // The scene manager checked that the scene underneath is still loaded; its container must be too.
            Container* under = parent;
            // The parent was checked at subscription, but its context may have lost its container
            // since; comparing addresses also catches a different container in its place. A null
            // under makes Build use the project's.
            if (scene.parentScene()) {
                SceneContext* context = ContextOf(*scene.parentScene());
                if (!context || !context->hasContainer() || &context->container() != parent) {
                    Log::Error("the container under scene '{}' is gone; it hangs under the project's", name);
                    under = nullptr;
                }
            }
            state->Build(scene, name, under, extraBindings);
        };
        rx::Observable<rx::Unit> done = state->scenes.LoadScene(name, mode, std::move(options));
        auto inner = std::make_shared<rx::Subscription>(done.Subscribe(observer));
        return rx::Subscription([cancelled, inner] {
            *cancelled = true;
            inner->Dispose();
        });
    });
}

// Null has three causes: no such scene is loaded, it has no context on a root object, or its
// container is not made yet or already destroyed.
Container* SceneLoading::SceneContainer(std::string_view sceneName) const {
    engine::Scene* scene = _state->scenes.GetSceneByName(sceneName);
    if (!scene) return nullptr;
    SceneContext* context = ContextOf(*scene);
    return context && context->hasContainer() ? &context->container() : nullptr;
}

}  // namespace engine::di
