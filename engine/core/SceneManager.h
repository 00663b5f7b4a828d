#pragma once
// Scenes by name: builders registered once, loaded single (replacing the others) or additive, unloaded.
// Loads and unloads take effect at the end of the frame they were asked in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// How one load is done beyond its name and mode.
struct LoadSceneOptions {
    // The scene the new one is added on top of (Additive only): the new scene is unloaded before it, and the load
    // fails if that scene is unloaded before the load runs.
    Scene* parent = nullptr;
    // Builds this load instead of the registered builder (the name must still be registered).
    std::function<void(Scene&)> build;
    // Asked when the load is about to run: true drops it (its stream completes without a value).
    std::function<bool()> cancelled;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registers (or replaces) the builder of a named scene.
    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;
    // Loads at the end of this frame: Single unloads every other scene first and makes the new one active.
    // The stream emits once and completes when the scene is built (late subscribers get it too).
    // An unregistered name throws ArgumentError("sceneName").
    // The build runs inside one build scope; then every object wakes, then the AfterAwake work of the scene
    // runs (its container starts there), then the stream emits.
    rx::Observable<rx::Unit> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    rx::Observable<rx::Unit> LoadScene(std::string_view name, LoadSceneMode mode, LoadSceneOptions options);
    // Unloads the loaded scene of that name at the end of this frame, after the scenes loaded on top of it; false
    // if there is none or nothing else would be left.
    bool UnloadScene(std::string_view name);
    // Emits a scene's name after it was unloaded.
    rx::Observable<std::string> sceneUnloaded() const { return _sceneUnloaded.AsObservable(); }
    // Emits a scene's name after it was loaded.
    rx::Observable<std::string> sceneLoaded() const { return _sceneLoaded.AsObservable(); }

    // The first loaded scene of that name, or null.
    Scene* GetSceneByName(std::string_view name) const;
    // The loaded scene with that id, or null.
    Scene* GetSceneById(std::uint64_t id) const;
    // New objects go here; the scene loaded last in Single mode (at first, the starting scene "Untitled").
    Scene& activeScene() const noexcept { return *_active; }
    void SetActiveScene(Scene& scene);
    // Loaded scenes in load order (the keep-alive scene excluded).
    std::vector<Scene*> loadedScenes() const;
    // Calls fn(scene) for every loaded scene, the keep-alive one last, without building a list (per-frame walks).
    template <typename F>
    void ForEachLoadedScene(F&& fn) const {
        ForEachScene([&fn](auto& scene) {
            if (scene.isLoaded()) fn(scene);
        });
    }
    int sceneCount() const noexcept { return static_cast<int>(_scenes.size()); }
    // Moves a root object to a scene that is never unloaded.
    void DontDestroyOnLoad(GameObject& object);

private:
    friend class Engine;
    friend class GameObject;

    struct Pending;
    // End of frame: performs the queued loads and unloads in the order they were asked.
    void ProcessPending();
    void Load(Pending& op);
    // Unloads the scenes on top of it (newest first), then walks every object of the scene (OnDisable,
    // OnDestroy), then runs the teardowns they asked for (containers), then frees the objects.
    void Unload(Scene& scene, bool notify = true);
    bool IsAbove(const Scene& scene, const Scene& base) const;
    // The keep-alive scene, made on first use.
    Scene& Persistent();
    // Every scene including the keep-alive one, for walks over all objects.
    template <typename F>
    void ForEachScene(F&& fn) const {
        for (const auto& s : _scenes) fn(*s);
        if (_persistent) fn(*_persistent);
    }
    void DestroyAll();

    Engine& _engine;
    std::unordered_map<std::string, Builder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<Pending> _pending;
    rx::Subject<std::string> _sceneUnloaded;
    rx::Subject<std::string> _sceneLoaded;
};

}  // namespace engine
