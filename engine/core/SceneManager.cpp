#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/rx/AsyncSubject.h"

namespace engine {

struct SceneManager::Pending {
    bool load = true;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    std::shared_ptr<rx::AsyncSubject<rx::Unit>> done;
};

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    _scenes.push_back(std::make_unique<Scene>(engine, "Untitled"));
    _scenes.back()->_loaded = true;
    _active = _scenes.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return _builders.count(std::string(name)) != 0;
}

rx::Observable<rx::Unit> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) throw ArgumentError("sceneName", fmt::format("no scene is registered as '{}'", name));
    auto done = std::make_shared<rx::AsyncSubject<rx::Unit>>();
    _pending.push_back(Pending{true, std::string(name), mode, nullptr, done});
    // The stream holds the subject, so subscribers after the load still get its completion.
    return rx::Observable<rx::Unit>::Create(
        [done](rx::Observer<rx::Unit> observer) { return done->Subscribe(observer); });
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = nullptr;
    int remaining = 0;
    for (const auto& s : _scenes) {
        if (!s->_loaded || s->_unloading) continue;
        ++remaining;
        if (!scene && s->_name == name) scene = s.get();
    }
    if (!scene) {
        Log::Warning("cannot unload scene '{}': it is not loaded", name);
        return false;
    }
    if (remaining <= 1) {
        Log::Warning("cannot unload scene '{}': it is the only loaded scene", name);
        return false;
    }
    scene->_unloading = true;
    _pending.push_back(Pending{false, scene->_name, LoadSceneMode::Additive, scene, nullptr});
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->_loaded && s->_name == name) return s.get();
    return nullptr;
}

void SceneManager::SetActiveScene(Scene& scene) {
    _active = &scene;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes)
        if (s->_loaded) out.push_back(s.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('{}' has a parent)", object.name());
        return;
    }
    if (!_persistent) {
        _persistent = std::make_unique<Scene>(_engine, "DontDestroyOnLoad");
        _persistent->_loaded = true;
    }
    if (&object.scene() == _persistent.get()) return;
    auto move = [this](auto& self, GameObject& go) -> void {
        Scene& from = go.scene();
        _persistent->Adopt(from.Release(go));
        for (Transform* child : go.transform().children()) self(self, child->gameObject());
    };
    move(move, object);
}

void SceneManager::ProcessPending() {
    if (_pending.empty()) return;
    std::vector<Pending> ops;
    ops.swap(_pending);
    for (Pending& op : ops) {
        if (!op.load) {
            auto it =
                std::find_if(_scenes.begin(), _scenes.end(), [&op](const auto& s) { return s.get() == op.scene; });
            if (it != _scenes.end() && op.scene->_unloading) Unload(*op.scene);
            continue;
        }
        auto builder = _builders.find(op.name);
        _scenes.push_back(std::make_unique<Scene>(_engine, op.name));
        Scene& scene = *_scenes.back();
        if (op.mode == LoadSceneMode::Single) {
            _active = &scene;
            std::vector<Scene*> others;
            for (const auto& s : _scenes)
                if (s.get() != &scene) others.push_back(s.get());
            for (Scene* s : others) Unload(*s);
        }
        {
            Engine::BuildScope build(_engine);
            detail::CallHook("building the scene", op.name, [&] {
                if (builder != _builders.end() && builder->second) builder->second(scene);
            });
        }
        scene._loaded = true;
        _sceneLoaded.OnNext(scene._name);
        op.done->OnNext(rx::Unit{});
        op.done->OnCompleted();
    }
}

void SceneManager::Unload(Scene& scene) {
    scene._loaded = false;
    scene._unloading = true;
    // Hooks of dying objects may create objects in the scene; a few rounds take those too.
    for (int round = 0; round < 8 && !scene._objects.empty(); ++round) {
        std::vector<GameObject*> roots = scene.rootObjects();
        _engine.DestroyObjectsNow(roots);
    }
    const std::string name = scene._name;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (it != _scenes.end()) _scenes.erase(it);
    if (_active == &scene || !_active) {
        _active = nullptr;
        for (const auto& s : _scenes)
            if (s->_loaded) {
                _active = s.get();
                break;
            }
        if (!_active && !_scenes.empty()) _active = _scenes.front().get();
    }
    _sceneUnloaded.OnNext(name);
}

void SceneManager::DestroyAll() {
    _pending.clear();
    for (int round = 0; round < 8; ++round) {
        std::vector<GameObject*> roots;
        ForEachScene([&roots](Scene& s) {
            auto r = s.rootObjects();
            roots.insert(roots.end(), r.begin(), r.end());
        });
        if (roots.empty()) break;
        _engine.DestroyObjectsNow(roots);
        _engine.FlushDestroyed();
    }
}

}  // namespace engine
