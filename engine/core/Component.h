#pragma once
// A behaviour attached to a GameObject. The engine calls its lifecycle hooks: Awake once when the object is first
// active, OnEnable/OnDisable as it becomes active-and-enabled or stops being so, Start before its first Update,
// FixedUpdate/Update/LateUpdate each frame while active and enabled, OnDestroy when it is destroyed at the end of
// the frame. It owns its routines (stopped when the object is deactivated or destroyed) and subscriptions.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine {

class Component;
class GameObject;
void Destroy(GameObject& object);
void Destroy(Component& component);
class Transform;
class Engine;

class Component : public Object {
public:
    // Attaches to the GameObject whose AddComponent is constructing it (gameObject() works in constructors).
    Component();
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base per-frame hooks mark themselves unused, so the frame loop stops walking components that do not
    // override them. They do nothing else: an override must not call them, or it drops out of that hook.
    virtual void FixedUpdate() { _unusedHooks |= FIXED_UPDATE_HOOK; }
    virtual void Update() { _unusedHooks |= UPDATE_HOOK; }
    virtual void LateUpdate() { _unusedHooks |= LATE_UPDATE_HOOK; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool enabled() const noexcept { return _enabled; }
    // Enabling or disabling calls OnEnable/OnDisable when the object is active.
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const noexcept { return _enabledState; }
    // True from Destroy() of it or its object on (it still exists until the end of the frame).
    bool isDestroyed() const noexcept;
    // The same for walks over many components while nothing is destroyed (see GameObject::isDestroyed(live)).
    bool isDestroyed(const GameObject*& live) const noexcept;

    GameObject& gameObject() const noexcept { return *_gameObject; }
    Transform& transform() const;
    // The name of the GameObject.
    const std::string& name() const;

    // Keeps the subscription until this component is destroyed.
    void Own(rx::Subscription subscription);
    // Runs the routine now up to its first wait; it is stopped when this component is destroyed or its object
    // deactivated. On an inactive object nothing runs (an error is logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine that make() returns and keeps make alive as long as the routine, so a coroutine lambda's
    // captured copies stay valid: StartRoutine([this, n] () -> Routine { ... }).
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Routine> &&
             std::is_same_v<std::invoke_result_t<std::decay_t<F>&>, Routine>) RoutineHandle StartRoutine(F&& make) {
        auto callable = std::make_shared<std::decay_t<F>>(std::forward<F>(make));
        Routine routine = (*callable)();
        return StartRoutineKeeping(std::move(routine), std::move(callable));
    }
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Shorthands for gameObject().GetComponent...
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    // Lists this component under T in the engine's ComponentRegistry while it is active and enabled; called from
    // T's constructor.
    template <typename T>
    void ListAs() {
        _listKind = static_cast<std::int16_t>(ComponentRegistry::KindOf<T>());
    }

private:
    friend class GameObject;
    friend class Engine;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    static constexpr std::uint8_t FIXED_UPDATE_HOOK = 1;
    static constexpr std::uint8_t UPDATE_HOOK = 2;
    static constexpr std::uint8_t LATE_UPDATE_HOOK = 4;

    // Calls Awake/OnEnable/OnDisable so the hooks match the component's current state.
    void RefreshState();
    // Sets isActiveAndEnabled, joining or leaving the registry's list when the component is listed.
    void SetEnabledState(bool state);
    RoutineHandle StartRoutineKeeping(Routine routine, std::shared_ptr<void> keepAlive);

    GameObject* _gameObject = nullptr;
    // Orders the registry's lists: creation order, unique for the run.
    std::uint64_t _serial;
    // The registry that lists it now, or null.
    ComponentRegistry* _listedIn = nullptr;
    // The registry kind it is listed as, or -1 for none.
    std::int16_t _listKind = -1;
    rx::SubscriptionBag _owned;
    bool _enabled = true;
    bool _enabledState = false;
    bool _awoken = false;
    bool _awakePending = false;
    bool _started = false;
    bool _destroying = false;
    bool _ending = false;
    bool _ended = false;
    bool _registered = false;
    // Its place in the engine's per-frame lists, which it joins when it starts.
    std::uint64_t _frameOrder = 0;
    bool _startQueued = false;
    std::uint8_t _unusedHooks = 0;
};

namespace detail {
// The GameObject whose AddComponent is running (read by Component's constructor).
inline thread_local GameObject* constructingFor = nullptr;
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"
