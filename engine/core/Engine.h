#pragma once
// The frame loop. Owns the clock, the scenes, the routines and the systems; headless: the caller steps frames.
// One frame (Step): fixed steps for the scaled time that passed (systems' OnFixedStep, then FixedUpdate), systems'
// OnInput, Start of new components, Update, systems' OnUpdate, routines waiting on a frame or time, LateUpdate,
// systems' OnLateUpdate and OnRender, then the end of frame: end-of-frame routines and hooks, systems' OnEndOfFrame,
// deferred destruction, queued scene loads.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FrameClock.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class Engine {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    // Catch-up bound: a stalled frame runs at most this many fixed steps and drops the rest.
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

    // Becomes the current engine (the one made before comes back when this one is destroyed).
    Engine();
    // Destroys every object (OnDisable/OnDestroy run), then the systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine Time, GameObject::Create and the routines talk to; null when none exists.
    static Engine* Current() noexcept;

    // Runs one frame that took frameSeconds of real time (negative counts as 0).
    void Step(float frameSeconds);
    // Steps the given number of frames of equal length.
    void StepFrames(int frames, float frameSeconds);

    SceneManager& sceneManager() noexcept { return *_sceneManager; }
    RoutineScheduler& routines() noexcept { return _routines; }
    // The active-and-enabled components of the listed kinds (renderers, cameras, lights...).
    const ComponentRegistry& componentRegistry() const noexcept { return _componentRegistry; }
    const FrameClock& clock() const noexcept { return _clock; }
    // Negative throws ArgumentOutOfRangeError("timeScale").
    void setTimeScale(float scale);

    // Adds a system; it lives until the engine does.
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        _systems.push_back(std::move(system));
        return ref;
    }
    // The first system of type T, or null.
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Calls fn at every end of frame (after end-of-frame routines) until removed by id.
    int AddEndOfFrameHook(std::function<void()> fn);
    void RemoveEndOfFrameHook(int id);

    // While one lives, new components are not woken; when the last ends, Awake/OnEnable run for all of them in
    // order (as after an editor-authored build: references wired in the builder are set before Awake).
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& _engine;
    };

    // Destroyed-at-end-of-frame work done now (tests; the frame loop does this itself).
    void FlushDestroyed();

    // From a dying component's OnDisable/OnDestroy: runs fn once every object of the destruction in progress has
    // been walked (a whole scene, when a scene unloads) and before any of them is freed, so no later hook meets
    // what fn frees. Outside a destruction it runs at once.
    void AfterDestroyWalk(std::function<void()> fn);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    void Register(Component& component);
    void QueueAwake(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void RunStarts();
    // Puts a component that has just started into the per-frame lists, at its place in registration order.
    void JoinFrameLists(Component& component);
    // Walks the components of one per-frame hook; those whose base hook ran leave that hook's list afterwards.
    template <typename F>
    void ForEachBehaviour(std::size_t hook, F&& fn);
    template <typename F>
    void ForEachSystem(F&& fn);
    // Groups destructions: while one lives, walked objects are not freed and AfterDestroyWalk work waits; when
    // the outermost ends, that work runs, then the walked objects are freed.
    class DestroyBatch {
    public:
        explicit DestroyBatch(Engine& engine);
        ~DestroyBatch();
        DestroyBatch(const DestroyBatch&) = delete;
        DestroyBatch& operator=(const DestroyBatch&) = delete;

    private:
        Engine& _engine;
    };
    // Runs OnDisable/OnDestroy of the objects and their subtrees, then (once no batch holds them) frees them.
    void DestroyObjectsNow(std::vector<GameObject*>& roots);
    // Stops the component's routines, runs its last hooks, ends its subscriptions.
    void EndComponent(Component& component);
    // Drops ended components from the engine's lists (before they are freed).
    void PurgeEnded();
    void EndOfFrame();

    // First member: it outlives every component, which leaves it as it is freed.
    ComponentRegistry _componentRegistry;
    FrameClock _clock;
    double _accumulator = 0.0;
    RoutineScheduler _routines{_clock};
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unique_ptr<SceneManager> _sceneManager;
    // One list per per-frame hook (FixedUpdate, Update, LateUpdate), in registration order. Only started
    // components are listed: the walk would skip the others, and the components of objects kept inactive (pooled
    // pieces, hidden parts) would cost every frame a look each.
    std::array<std::vector<Component*>, 3> _behaviours;
    std::uint64_t _nextFrameOrder = 0;
    std::array<bool, 3> _unusedSeen{};
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startScratch;
    std::vector<Component*> _awakeQueue;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<std::pair<int, std::function<void()>>> _endOfFrameHooks;
    int _buildDepth = 0;
    int _batchDepth = 0;
    std::vector<std::function<void()>> _afterWalk;
    // Scenes holding walked objects that the open batch frees when it ends.
    std::vector<Scene*> _batchScenes;
    int _walkDepth = 0;
    bool _shuttingDown = false;
};

}  // namespace engine
