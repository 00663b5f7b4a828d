/*
 * Drives the game one frame at a time and decides when components are woken, started, given their
 * per-frame hooks and ended. A component enters through Register, is placed in the per-frame lists
 * by RunStarts, and leaves through EndComponent and PurgeEnded before it is freed. Hooks may
 * create or destroy objects while they run, so such work goes into queues that are swapped out
 * before being processed. _walkDepth is above zero while lists are walked or routines run, and
 * holds back FlushDestroyed and list compaction. _batchDepth holds back teardowns and the freeing
 * of objects.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Live engines, newest last; the newest is the current one.
std::vector<Engine*>& LiveEngines() {
    // Built on first use, so an engine made during static initialisation still finds the list
    // ready.
    static std::vector<Engine*> engines;
    return engines;
}
// Hook ids are unique across engines, so a stale id never removes another engine's hook.
int nextHookId = 1;
}  // namespace

Engine::Engine() : _sceneManager(std::make_unique<SceneManager>(*this)) {
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    _shuttingDown = true;
    _routines.StopAll();
    _sceneManager->DestroyAll();
    // Stopped a second time because an OnDisable or OnDestroy run by DestroyAll may have started
    // new routines. The systems are still alive here, so those hooks can reach them.
    _routines.StopAll();
    _sceneManager.reset();
    while (!_systems.empty()) _systems.pop_back();
    // Erased by value, since engines need not end in reverse order. Coming last, it lets hooks run
    // by the teardown above still find this engine through Current() if it is the newest.
    std::erase(LiveEngines(), this);
}

Engine* Engine::Current() noexcept {
    const auto& engines = LiveEngines();
    return engines.empty() ? nullptr : engines.back();
}

void Engine::setTimeScale(float scale) {
    // The negated test also refuses NaN, which fails >=; infinity needs its own check. 0 is
    // accepted and makes scaled time stand still.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) throw ArgumentOutOfRangeError("timeScale", "must be 0 or more");
    _clock.timeScale = scale;
}

template <typename F>
void Engine::ForEachBehaviour(std::size_t hook, F&& fn) {
    std::vector<Component*>& list = _behaviours[hook];
    // The hook index doubles as the bit number in _unusedHooks: LateUpdate is hook 2, so its bit
    // is 1 << 2 = 4.
    const auto bit = static_cast<std::uint8_t>(1u << hook);
    // Compacted between walks only, so an outer walk never sees its list shift.
    if (_unusedSeen[hook] && _walkDepth == 0) {
        std::erase_if(list, [bit](const Component* c) { return (c->_unusedHooks & bit) != 0; });
        _unusedSeen[hook] = false;
    }
    ++_walkDepth;
    const std::size_t count = list.size();
    // Entries past the starting count wait for the next walk. The size is tested again in case fn
    // shortens the list.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->_started || !c->_enabledState || c->_ended) continue;
        fn(*c);
        // The pointer is compared before c is read again: if fn got the component purged, it is no
        // longer at this index and may be freed.
        if (i < list.size() && list[i] == c && (c->_unusedHooks & bit) != 0) _unusedSeen[hook] = true;
    }
    --_walkDepth;
}

template <typename F>
void Engine::ForEachSystem(F&& fn) {
    // Raised so that a system hook calling FlushDestroyed frees nothing during the pass. The size
    // is read anew each turn, so a system added by a hook is reached in the same pass.
    ++_walkDepth;
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem& system = *_systems[i];
        detail::CallHook("a system hook", "engine", [&] { fn(system); });
    }
    --_walkDepth;
}

void Engine::Step(float frameSeconds) {
    // NaN, infinity and negative lengths become 0; the frame is still counted and Update still
    // runs.
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) frameSeconds = 0.0f;
    _clock.frameCount += 1;
    _clock.unscaledDeltaTime = frameSeconds;
    _clock.deltaTime = frameSeconds * _clock.timeScale;
    _clock.unscaledTime += frameSeconds;
    _clock.time += _clock.deltaTime;

    // Components queued since the last frame start here, so that Start comes before their first
    // FixedUpdate.
    RunStarts();

    // A small tolerance keeps float frame lengths (0.02f) from missing a step by rounding.
    constexpr double tolerance = 1e-6;
    _accumulator += _clock.deltaTime;
    int steps = 0;
    // From an empty accumulator, a 0.05 s frame runs two steps and carries 0.01 s over. A 0.35 s
    // frame stops at eight steps with 0.19 s left, which the cut below reduces to 0.01 s.
    while (_accumulator + tolerance >= FIXED_DELTA_TIME && steps < MAX_FIXED_STEPS_PER_FRAME) {
        _accumulator -= FIXED_DELTA_TIME;
        ++steps;
        _clock.fixedTime += FIXED_DELTA_TIME;
        _clock.inFixedStep = true;
        ForEachSystem([](EngineSystem& s) { s.OnFixedStep(FIXED_DELTA_TIME); });
        ForEachBehaviour(0, [](Component& c) {
            detail::CallHookNamed(
                "FixedUpdate", [&c] { return c.name(); }, [&c] { c.FixedUpdate(); });
        });
        _clock.inFixedStep = false;
    }
    // A stall drops the backlog instead of spiralling into ever longer frames.
    if (_accumulator >= FIXED_DELTA_TIME) _accumulator = std::fmod(_accumulator, static_cast<double>(FIXED_DELTA_TIME));

    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    // Run again for components queued by the fixed steps or OnInput, so they are started and
    // listed in time for this frame's Update.
    RunStarts();
    ForEachBehaviour(1, [](Component& c) {
        detail::CallHookNamed(
            "Update", [&c] { return c.name(); }, [&c] { c.Update(); });
    });
    ForEachSystem([](EngineSystem& s) { s.OnUpdate(); });
    // Routines run game code too, so they count as a walk: destruction they ask for stays queued
    // until the end of the frame.
    ++_walkDepth;
    _routines.RunFramePhase();
    --_walkDepth;
    ForEachBehaviour(2, [](Component& c) {
        detail::CallHookNamed(
            "LateUpdate", [&c] { return c.name(); }, [&c] { c.LateUpdate(); });
    });
    ForEachSystem([](EngineSystem& s) { s.OnLateUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    EndOfFrame();
}

void Engine::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::EndOfFrame() {
    ++_walkDepth;
    _routines.RunEndOfFramePhase();
    // Fixed before the pass, so a hook added by another hook first runs at the end of the next
    // frame.
    const std::size_t count = _endOfFrameHooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_endOfFrameHooks[i].first == 0) continue;
        detail::CallHook("an end-of-frame hook", "engine", [this, i] { _endOfFrameHooks[i].second(); });
    }
    std::erase_if(_endOfFrameHooks, [](const auto& h) { return h.first == 0; });
    --_walkDepth;
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    // Needs _walkDepth back at zero, or it would return without doing anything. Pending scene work
    // comes after it, once this frame's queued destruction has been handled.
    FlushDestroyed();
    _sceneManager->ProcessPending();
    // A stream that ended this frame (a scene load, say) resumes its awaiting routine in this frame.
    ++_walkDepth;
    _routines.RunSignaledPhase();
    --_walkDepth;
}

int Engine::AddEndOfFrameHook(std::function<void()> fn) {
    // Ids start at 1, which leaves 0 free to mark a removed hook.
    const int id = nextHookId++;
    _endOfFrameHooks.emplace_back(id, std::move(fn));
    return id;
}

void Engine::RemoveEndOfFrameHook(int id) {
    // Only marked: the hook may be the one running now; marked hooks are dropped after the pass.
    for (auto& hook : _endOfFrameHooks)
        if (hook.first == id) hook.first = 0;
    // During any walk the marked entry stays in place until EndOfFrame skips and drops it.
    if (_walkDepth == 0) std::erase_if(_endOfFrameHooks, [](const auto& h) { return h.first == 0; });
}

Engine::BuildScope::BuildScope(Engine& engine) : _engine(engine) {
    ++_engine._buildDepth;
}

Engine::BuildScope::~BuildScope() {
    // Only the outermost scope wakes components, so a builder that calls other builders still gets
    // one pass over everything they made.
    if (--_engine._buildDepth > 0) return;
    // Taken out first: an Awake that builds more objects opens its own scope with its own queue.
    std::vector<Component*> queue;
    queue.swap(_engine._awakeQueue);
    for (Component* c : queue) {
        c->_awakePending = false;
        if (!c->_ended) c->RefreshState();
    }
}

void Engine::Register(Component& component) {
    // A Transform stays unregistered, which keeps it out of the per-frame lists in RunStarts.
    if (&component.gameObject().transform() == &component) return;
    component._registered = true;
    component._frameOrder = _nextFrameOrder++;
}

// Components can start in a different order than they were registered, so the place is searched
// for: with orders 3 and 7 listed, 5 goes between them. RunStarts calls this once per component,
// guarded by _started.
void Engine::JoinFrameLists(Component& component) {
    for (auto& list : _behaviours) {
        const auto at =
            std::lower_bound(list.begin(), list.end(), component._frameOrder,
                             [](const Component* c, std::uint64_t order) { return c->_frameOrder < order; });
        list.insert(at, &component);
    }
}

void Engine::QueueAwake(Component& component) {
    component._awakePending = true;
    _awakeQueue.push_back(&component);
}

void Engine::QueueDestroy(GameObject& object) {
    _destroyObjects.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    _destroyComponents.push_back(&component);
}

void Engine::RunStarts() {
    if (_startQueue.empty()) return;
    _startScratch.clear();
    // Swapped out so that a component queued by a Start waits for the next RunStarts instead of
    // growing the vector being walked.
    _startScratch.swap(_startQueue);
    for (Component* c : _startScratch) {
        c->_startQueued = false;
        // A component disabled before its turn is dropped here without being started, its
        // _startQueued flag already cleared.
        if (c->_ended || c->_started || !c->_enabledState) continue;
        c->_started = true;
        // Listed before Start runs: if Start ends the component, PurgeEnded can then find it in
        // the lists and take it out.
        if (c->_registered) JoinFrameLists(*c);
        detail::CallHook("Start", c->name(), [c] { c->Start(); });
    }
    _startScratch.clear();
}

// OnDisable runs only for a component that is enabled, and OnDestroy only for one that was awoken.
// _ended is set last and is what PurgeEnded looks for.
void Engine::EndComponent(Component& c) {
    if (c._ended) return;
    c._ending = true;
    _routines.StopOwnedBy(&c);
    const std::string& name = c.gameObject().name();
    if (c._enabledState) {
        c.SetEnabledState(false);
        detail::CallHook("OnDisable", name, [&c] { c.OnDisable(); });
    }
    if (c._awoken) detail::CallHook("OnDestroy", name, [&c] { c.OnDestroy(); });
    // OnDisable or OnDestroy may have started routines after the first stop.
    _routines.StopOwnedBy(&c);
    c._owned.DisposeAll();
    c._ended = true;
}

void Engine::PurgeEnded() {
    auto ended = [](const Component* c) { return c->_ended; };
    for (auto& list : _behaviours) std::erase_if(list, ended);
    std::erase_if(_startQueue, ended);
    std::erase_if(_awakeQueue, ended);
    std::erase_if(_destroyComponents, ended);
}

Engine::DestroyBatch::DestroyBatch(Engine& engine) : _engine(engine) {
    ++_engine._batchDepth;
}

Engine::DestroyBatch::~DestroyBatch() {
    if (_engine._batchDepth > 1) {
        --_engine._batchDepth;
        return;
    }
    // Still counted as open while the teardowns run: what they destroy joins this batch.
    for (int round = 0; round < 8 && !_engine._afterWalk.empty(); ++round) {
        // A teardown may request another one, which is queued because the batch still counts as
        // open. Each round takes what the previous one added, up to eight rounds.
        std::vector<std::function<void()>> work;
        work.swap(_engine._afterWalk);
        for (auto& fn : work) detail::CallHook("a teardown", "engine", fn);
    }
    // With no batch open, AfterDestroyWalk runs its work at once, so the leftovers below cannot
    // refill the queue.
    --_engine._batchDepth;
    if (!_engine._afterWalk.empty()) {
        Log::Error("teardowns kept asking for more teardowns; the rest run now");
        std::vector<std::function<void()>> work;
        work.swap(_engine._afterWalk);
        for (auto& fn : work) detail::CallHook("a teardown", "engine", fn);
    }
    std::vector<Scene*> scenes;
    scenes.swap(_engine._batchScenes);
    for (Scene* scene : scenes) std::erase_if(scene->_objects, [](const auto& go) { return go->_gone; });
}

void Engine::AfterDestroyWalk(std::function<void()> fn) {
    if (!fn) return;
    if (_batchDepth > 0) {
        _afterWalk.push_back(std::move(fn));
        return;
    }
    detail::CallHook("a teardown", "engine", fn);
}

void Engine::DestroyObjectsNow(std::vector<GameObject*>& roots) {
    // Declared first so that it ends last: unless an outer batch is open, the objects are freed on
    // return, after the steps below have finished with them.
    DestroyBatch batch(*this);
    std::vector<GameObject*> dying;
    // Hooks may add children to dying objects; walk again until nothing new shows up.
    for (bool grew = true; grew;) {
        grew = false;
        for (GameObject* root : roots) {
            auto walk = [this, &dying, &grew](auto& self, GameObject& go) -> void {
                // An object already gone is not ended twice, but its children are still visited,
                // which is how a later pass finds a child added by a hook.
                if (!go._gone) {
                    go._gone = true;
                    go._destroying = true;
                    dying.push_back(&go);
                    grew = true;
                    for (std::size_t i = 0; i < go._components.size(); ++i) EndComponent(*go._components[i]);
                }
                for (std::size_t i = 0; i < go._transform->children().size(); ++i)
                    self(self, go._transform->children()[i]->gameObject());
            };
            walk(walk, *root);
        }
    }
    PurgeEnded();
    for (GameObject* root : roots) {
        Transform* parent = root->_transform->parent();
        // Only a root under a surviving parent needs detaching, or that parent would keep a link
        // to a freed child. Descendants go together with their root.
        if (parent && !parent->gameObject()._gone) root->_transform->DetachFromParent();
    }
    // An object queued separately may have died here as part of a subtree, so it must leave the
    // queue before it is freed.
    std::erase_if(_destroyObjects, [](const GameObject* go) { return go->_gone; });
    for (GameObject* go : dying)
        if (std::find(_batchScenes.begin(), _batchScenes.end(), go->_scene) == _batchScenes.end())
            _batchScenes.push_back(go->_scene);
}

void Engine::FlushDestroyed() {
    // Freeing now could pull a component from under a running walk; the work stays queued.
    if (_walkDepth > 0) return;
    // Last hooks can destroy further objects, so rounds repeat until both queues are empty, at
    // most 32 times.
    for (int round = 0; round < 32; ++round) {
        if (_destroyObjects.empty() && _destroyComponents.empty()) return;
        std::vector<Component*> components;
        components.swap(_destroyComponents);
        std::vector<GameObject*> objects;
        objects.swap(_destroyObjects);

        std::vector<GameObject*> touched;
        {
            // The components stay allocated until their teardowns have run.
            DestroyBatch batch(*this);
            for (Component* c : components) {
                // A component whose object is itself being destroyed is left to that object's own
                // destruction.
                if (c->_ended || c->gameObject().isDestroyed()) continue;
                EndComponent(*c);
                touched.push_back(&c->gameObject());
            }
            PurgeEnded();
        }
        for (GameObject* go : touched) std::erase_if(go->_components, [](const auto& c) { return c->_ended; });

        std::erase_if(objects, [](GameObject* go) { return go->_gone; });
        DestroyObjectsNow(objects);
    }
    Log::Error("destruction kept queueing more destruction; the rest waits for the next frame");
}

}  // namespace engine
