/*
 * Keeps a component's hooks, registry listing, routines and subscriptions in step with its state.
 * setEnabled ends in RefreshState, which runs Awake once, compares the wanted state with the
 * recorded one, has SetEnabledState join or leave the registry, and then calls OnEnable or
 * OnDisable. Routines go to the engine's runner with this component as owner, which lets
 * StopAllRoutines find them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::uint64_t nextSerial = 1;
}  // namespace

Component::Component() : _gameObject(detail::constructingFor), _serial(nextSerial++) {}

Component::~Component() {
    // Normally left when it was disabled or ended; this covers objects freed without their last hooks.
    if (_listedIn) _listedIn->Remove(static_cast<ComponentRegistry::Kind>(_listKind), _serial);
}

void Component::SetEnabledState(bool state) {
    _enabledState = state;
    if (_listKind < 0) return;
    const auto kind = static_cast<ComponentRegistry::Kind>(_listKind);
    // Testing _listedIn as well means repeated calls with the same state neither add the component
    // twice nor remove it twice.
    if (state && !_listedIn) {
        _listedIn = &_gameObject->scene().engine()._componentRegistry;
        _listedIn->Add(kind, _serial, *this);
    } else if (!state && _listedIn) {
        _listedIn->Remove(kind, _serial);
        _listedIn = nullptr;
    }
}

bool Component::isDestroyed() const noexcept {
    return _destroying || (_gameObject && _gameObject->isDestroyed());
}

bool Component::isDestroyed(const GameObject*& live) const noexcept {
    return _destroying || (_gameObject && _gameObject->isDestroyed(live));
}

Transform& Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshState();
}

void Component::Own(rx::Subscription subscription) {
    // A subscription arriving after the component has ended is disposed at once instead of being
    // kept.
    if (_ended) {
        subscription.Dispose();
        return;
    }
    _owned.Add(std::move(subscription));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return StartRoutineKeeping(std::move(routine), nullptr);
}

RoutineHandle Component::StartRoutineKeeping(Routine routine, std::shared_ptr<void> keepAlive) {
    if (!routine.valid()) return {};
    if (_ending) return {};
    if (!_gameObject->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive", name());
        return {};
    }
    Engine& engine = _gameObject->scene().engine();
    if (engine._shuttingDown) return {};
    return engine.routines().Start(std::move(routine), this, std::move(keepAlive));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle.valid()) return;
    _gameObject->scene().engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    _gameObject->scene().engine().routines().StopOwnedBy(this);
}

void Component::RefreshState() {
    GameObject& go = *_gameObject;
    // The object's own Transform gets no hooks from here.
    if (_awakePending || _ended || &go.transform() == this) return;
    if (!_awoken) {
        if (!go._activeInHierarchy) return;
        // Set before the hook, so a setEnabled call inside Awake, which re-enters this method,
        // cannot run Awake again.
        _awoken = true;
        detail::CallHook("Awake", go.name(), [this] { Awake(); });
        if (_ended) return;
    }
    // Worked out after Awake, which may have changed the inputs: setEnabled(false) there means
    // OnEnable is not called.
    const bool want = _enabled && go._activeInHierarchy && !_ending;
    if (want == _enabledState) return;
    // Recorded before the hook, so a nested call from OnEnable or OnDisable compares against the
    // new state and does not repeat the hook.
    SetEnabledState(want);
    if (want) {
        // Start is queued, not called here, and the flags keep a component that is toggled several
        // times from being queued twice.
        if (!_started && !_startQueued && _registered) {
            _startQueued = true;
            go.scene().engine()._startQueue.push_back(this);
        }
        detail::CallHook("OnEnable", go.name(), [this] { OnEnable(); });
    } else {
        detail::CallHook("OnDisable", go.name(), [this] { OnDisable(); });
    }
}

}  // namespace engine
