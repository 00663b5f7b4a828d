#pragma once
// A loaded set of objects, made by a registered builder (or the engine's starting scene). It owns its objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const noexcept { return _name; }
    // True from the end of its load until it is unloaded.
    bool isLoaded() const noexcept { return _loaded; }
    // A new object in this scene, or under parent (which puts it in the parent's scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Objects without a parent, in creation order.
    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const noexcept { return _objects.size(); }
    // Calls fn(object) for each object the scene holds, in creation order, without building a list (per-frame
    // walks); objects being destroyed are included, so callers check activeInHierarchy() or isDestroyed().
    template <typename F>
    void ForEachObject(F&& fn) const {
        for (const auto& object : _objects) fn(*object);
    }
    Engine& engine() const noexcept { return _engine; }
    // Unique for the engine's whole run (addresses of unloaded scenes get reused).
    std::uint64_t id() const noexcept { return _id; }
    // The scene this one was loaded on top of, while it is loaded; it outlives this one. Null for none.
    Scene* parentScene() const noexcept { return _parentScene; }
    // While the scene is being built: fn runs once every object built with it has woken (Awake/OnEnable), before
    // the load is reported done. Outside a build it runs at once.
    void AfterAwake(std::function<void()> fn);

private:
    friend class SceneManager;
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    // Takes an object made elsewhere (moved here by reparenting).
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    Engine& _engine;
    std::string _name;
    std::uint64_t _id;
    Scene* _parentScene = nullptr;
    std::vector<std::function<void()>> _afterAwake;
    bool _building = false;
    bool _loaded = false;
    bool _unloading = false;
    bool _unloadStarted = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
