/*
 * Keeps the list of scenes and carries out loads and unloads in two steps: public calls check a
 * request and queue it, and ProcessPending later runs the queue in order. Scenes can be stacked
 * through _parentScene, and unloading one takes those on top of it first. Objects that must
 * survive scene changes live in a separate persistent scene that is not in the list, so replacing
 * all scenes does not touch it.
 */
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
    // The scene to unload, or the parent of the scene to load (0: none).
    std::uint64_t sceneId = 0;
    std::function<void(Scene&)> build;
    std::function<bool()> cancelled;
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
    return LoadScene(name, mode, LoadSceneOptions{});
}

// Only queues the load, which runs in ProcessPending whether or not anyone subscribes. The name
// must be registered even when options.build supplies the builder.
rx::Observable<rx::Unit> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, LoadSceneOptions options) {
    if (!HasScene(name)) throw ArgumentError("sceneName", fmt::format("no scene is registered as '{}'", name));
    if (options.parent && mode == LoadSceneMode::Single)
        throw ArgumentError("parent", "a scene that replaces all others cannot go on top of one of them");
    auto done = std::make_shared<rx::AsyncSubject<rx::Unit>>();
    Pending op;
    op.name = std::string(name);
    op.mode = mode;
    // The parent is kept by id rather than by pointer, since it may be freed before the request
    // runs.
    op.sceneId = options.parent ? options.parent->id() : 0;
    op.build = std::move(options.build);
    op.cancelled = std::move(options.cancelled);
    op.done = done;
    _pending.push_back(std::move(op));
    // The stream holds the subject, so subscribers after the load still get its completion.
    return rx::Observable<rx::Unit>::Create(
        [done](rx::Observer<rx::Unit> observer) { return done->Subscribe(observer); });
}

// A scene counts as above itself. With C on B on A, IsAbove(C, A) walks C, B, A and returns true.
bool SceneManager::IsAbove(const Scene& scene, const Scene& base) const {
    for (const Scene* s = &scene; s; s = s->_parentScene)
        if (s == &base) return true;
    return false;
}

// Picks the oldest loaded scene of that name that is not already on its way out, so asking twice
// does not queue the same scene twice.
bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = nullptr;
    for (const auto& s : _scenes) {
        if (s->_loaded && !s->_unloading && s->_name == name) {
            scene = s.get();
            break;
        }
    }
    if (!scene) {
        Log::Warning("cannot unload scene '{}': it is not loaded", name);
        return false;
    }
    // The scenes on top of it go with it, so count only those that would stay.
    const bool othersStay = std::any_of(_scenes.begin(), _scenes.end(), [this, scene](const auto& s) {
        // With only A and B loaded and B on top of A, unloading A is refused since nothing would
        // stay, while unloading B is allowed.
        return s->_loaded && !s->_unloading && !IsAbove(*s, *scene);
    });
    if (!othersStay) {
        Log::Warning("cannot unload scene '{}': it is the only loaded scene", name);
        return false;
    }
    // Set at request time, so later checks already treat the scene as leaving: a queued load that
    // wants it as parent fails.
    scene->_unloading = true;
    Pending op;
    op.load = false;
    op.name = scene->_name;
    op.sceneId = scene->id();
    _pending.push_back(std::move(op));
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->_loaded && s->_name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneById(std::uint64_t id) const {
    for (const auto& s : _scenes)
        if (s->_loaded && s->_id == id) return s.get();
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
    Persistent();
    if (&object.scene() == _persistent.get()) return;
    // Moves ownership object by object, because each scene holds its objects in a flat list; the
    // parent links between them are left as they are.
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
    // Requests made by hooks while this batch runs land in the emptied _pending and wait for the
    // next call, so the loop never walks a growing vector.
    ops.swap(_pending);
    for (Pending& op : ops) {
        if (op.load) {
            Load(op);
            continue;
        }
        // An earlier request in the batch may have removed the scene already, for instance a
        // Single load; then there is nothing left to do.
        auto it = std::find_if(_scenes.begin(), _scenes.end(), [&op](const auto& s) { return s->_id == op.sceneId; });
        if (it != _scenes.end() && (*it)->_unloading) Unload(**it);
    }
}

void SceneManager::Load(Pending& op) {
    if (op.cancelled && op.cancelled()) {
        // Completes without a value, so a subscriber can tell a cancelled load from a finished
        // one, which sends a Unit first.
        op.done->OnCompleted();
        return;
    }
    Scene* parent = nullptr;
    if (op.sceneId != 0) {
        parent = GetSceneById(op.sceneId);
        if (!parent || parent->_unloading) {
            Log::Error("scene '{}' was not loaded: the scene it was to go on top of is gone", op.name);
            op.done->OnError(std::make_exception_ptr(
                InvalidOperationError(fmt::format("the scene under '{}' was unloaded before it loaded", op.name))));
            return;
        }
    }
    _scenes.push_back(std::make_unique<Scene>(_engine, op.name));
    // The reference stays valid while _scenes grows or shrinks, since the vector holds pointers to
    // the scenes.
    Scene& scene = *_scenes.back();
    scene._parentScene = parent;
    if (op.mode == LoadSceneMode::Single) {
        // Made active before the others go, so Unload does not have to pick a replacement from
        // scenes that are about to be unloaded too.
        _active = &scene;
        // Newest first: a scene added on top goes before the scene under it.
        for (;;) {
            auto other =
                std::find_if(_scenes.rbegin(), _scenes.rend(), [&scene](const auto& s) { return s.get() != &scene; });
            if (other == _scenes.rend()) break;
            Unload(**other);
        }
    }
    // A builder given with the request wins over the registered one. Working on a copy keeps the
    // function alive even if the build registers another under the same name.
    std::function<void(Scene&)> build = op.build;
    if (!build) {
        auto builder = _builders.find(op.name);
        if (builder != _builders.end()) build = builder->second;
    }
    // While this is set, AfterAwake queues its functions. It is cleared before they run, so a
    // function that calls AfterAwake again has its work run at once.
    scene._building = true;
    {
        Engine::BuildScope scope(_engine);
        detail::CallHook("building the scene", op.name, [&] {
            if (build) build(scene);
        });
    }
    scene._building = false;
    scene._loaded = true;
    // Started only now that every object has woken, so that Initialize meets awake collaborators.
    std::vector<std::function<void()>> afterAwake;
    afterAwake.swap(scene._afterAwake);
    for (auto& fn : afterAwake) detail::CallHook("starting the scene", op.name, fn);
    _sceneLoaded.OnNext(scene._name);
    op.done->OnNext(rx::Unit{});
    op.done->OnCompleted();
}

// Takes down the scenes on top, then the objects, then the scene itself, and announces it last.
// DestroyAll passes notify as false to skip the announcement.
void SceneManager::Unload(Scene& scene, bool notify) {
    // A separate flag from _unloading, which UnloadScene sets long before the work starts and so
    // cannot guard against re-entry from hooks.
    if (scene._unloadStarted) return;
    scene._unloadStarted = true;
    scene._loaded = false;
    scene._unloading = true;
    // Searches again after each child, because the nested Unload erases from _scenes and
    // invalidates the iterators.
    for (;;) {
        auto child = std::find_if(_scenes.rbegin(), _scenes.rend(),
                                  [&scene](const auto& s) { return s->_parentScene == &scene && !s->_unloadStarted; });
        if (child == _scenes.rend()) break;
        Unload(**child, notify);
    }
    {
        // One batch for the whole scene: teardowns asked for by its hooks (its container) wait until every
        // object has been walked.
        Engine::DestroyBatch batch(_engine);
        // Later rounds pick up root objects made by the teardown hooks. The limit of 8 keeps hooks
        // that create new objects every time from looping forever.
        for (int round = 0; round < 8; ++round) {
            std::vector<GameObject*> roots = scene.rootObjects();
            if (roots.empty()) break;
            _engine.DestroyObjectsNow(roots);
        }
    }
    // A teardown may have made objects in the scene; a few rounds take those too.
    for (int round = 0; round < 8 && !scene._objects.empty(); ++round) {
        std::vector<GameObject*> roots = scene.rootObjects();
        if (roots.empty()) break;
        _engine.DestroyObjectsNow(roots);
    }
    // A scene on top whose own unload is already under way is skipped above, so its link is
    // cleared here before this scene is freed.
    for (const auto& s : _scenes)
        if (s->_parentScene == &scene) s->_parentScene = nullptr;
    // Copied because the scene is freed before the name is announced.
    const std::string name = scene._name;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&scene](const auto& s) { return s.get() == &scene; });
    // Keeps the scene alive while it is taken off the list and _active moves on, so _active does
    // not point to a freed scene in between.
    std::unique_ptr<Scene> owned;
    if (it != _scenes.end()) {
        owned = std::move(*it);
        _scenes.erase(it);
    }
    // The replacement is the oldest loaded scene, else the oldest one in the list, else the
    // persistent scene.
    if (_active == &scene || !_active) {
        _active = nullptr;
        for (const auto& s : _scenes)
            if (s->_loaded) {
                _active = s.get();
                break;
            }
        if (!_active && !_scenes.empty()) _active = _scenes.front().get();
        if (!_active) _active = &Persistent();
    }
    // Objects of the scene that were moved out of it in its last moments keep living in their new scene.
    owned.reset();
    if (notify) _sceneUnloaded.OnNext(name);
}

// Made on first use, and kept out of _scenes so that lookups by name or id do not find it.
Scene& SceneManager::Persistent() {
    if (!_persistent) {
        _persistent = std::make_unique<Scene>(_engine, "DontDestroyOnLoad");
        _persistent->_loaded = true;
    }
    return *_persistent;
}

// Drops queued requests without completing their streams, then unloads the scenes, then clears
// root objects that remain, in up to 8 rounds since teardown hooks may create more.
void SceneManager::DestroyAll() {
    _pending.clear();
    // Newest first, so scenes added on top go before the scenes under them, as in a reload.
    while (!_scenes.empty()) Unload(*_scenes.back(), false);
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
