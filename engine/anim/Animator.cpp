/*
 * Keeps one current state and a running time per layer and turns them into poses through the
 * state's clip. Each advance takes at most one transition per layer, moves the time on and samples
 * the clip; Play jumps to a state directly. Layers are applied in index order, so where two
 * animate the same property the higher one wins. Transitions refer to states by index, which works
 * because states are only ever appended.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine::anim {

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer, float speed) {
    if (layer < 0) throw ArgumentOutOfRangeError("layer");
    // Skipped indices become empty layers: adding to layer 2 of a new animator also creates 0 and
    // 1, which the other methods pass over.
    if (static_cast<std::size_t>(layer) >= _layers.size()) _layers.resize(static_cast<std::size_t>(layer) + 1);
    Layer& l = _layers[static_cast<std::size_t>(layer)];
    const int hash = StringToHash(name);
    // States are compared by hash alone, so two different names with the same hash would also be
    // refused here.
    if (FindState(l, hash) >= 0) throw ArgumentError("name", "state '" + name + "' already exists on the layer");
    l.states.push_back(State{std::move(name), hash, std::move(clip), speed, {}});
}

void Animator::AddTransition(std::string_view from, std::string_view to, std::string_view parameter, bool value,
                             int layer) {
    Layer& l = LayerAt(layer, "layer");
    const int fromIndex = FindState(l, StringToHash(from));
    const int toIndex = FindState(l, StringToHash(to));
    if (fromIndex < 0) throw ArgumentError("from", "no state '" + std::string(from) + "'");
    if (toIndex < 0) throw ArgumentError("to", "no state '" + std::string(to) + "'");
    // The order of adding is the priority, since Advance takes the first transition that matches.
    l.states[static_cast<std::size_t>(fromIndex)].transitions.push_back(
        Transition{toIndex, StringToHash(parameter), value});
}

bool Animator::HasState(int layer, int stateNameHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return FindState(_layers[static_cast<std::size_t>(layer)], stateNameHash) >= 0;
}

int Animator::FindState(const Layer& layer, int hash) const {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

Animator::Layer& Animator::LayerAt(int layer, const char* paramName) {
    if (layer < 0 || layer >= layerCount()) throw ArgumentOutOfRangeError(paramName);
    return _layers[static_cast<std::size_t>(layer)];
}

// Looks the state up before delegating so that the warning can show its name; the hash overload
// can only print a number.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int hash = StringToHash(stateName);
    if (layer == -1) {
        for (const Layer& l : _layers)
            if (FindState(l, hash) >= 0) return Play(hash, layer, normalizedTime);
        Log::Warning("Animator.Play: state '{}' could not be found on '{}'", stateName, name());
        return;
    }
    // A layer out of range is deliberately let through here, so that the hash overload throws for
    // it.
    if (layer >= 0 && layer < layerCount() && FindState(_layers[static_cast<std::size_t>(layer)], hash) < 0) {
        Log::Warning("Animator.Play: state '{}' could not be found on layer {} of '{}'", stateName, layer, name());
        return;
    }
    Play(hash, layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    Layer* target = nullptr;
    int state = -1;
    if (layer == -1) {
        for (Layer& l : _layers) {
            state = FindState(l, stateNameHash);
            if (state >= 0) {
                target = &l;
                break;
            }
        }
    } else {
        target = &LayerAt(layer, "layer");
        state = FindState(*target, stateNameHash);
    }
    if (!target || state < 0) {
        Log::Warning("Animator.Play: state hash {} could not be found on '{}'", stateNameHash, name());
        return;
    }
    const State& s = target->states[static_cast<std::size_t>(state)];
    // Negative infinity is the default argument and means no explicit time was given: a state
    // already current runs on undisturbed, another starts at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (target->current == state) return;
        normalizedTime = 0.0f;
    }
    // Converts to seconds: 0.5 on a 2 s clip enters at 1 s. A state without a clip counts as 1 s
    // long.
    Enter(*target, state, normalizedTime * s.length());
    // Shows the new pose immediately instead of at the next Advance.
    ApplyPose(*target);
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) throw ArgumentOutOfRangeError("layerIndex");
    const Layer& l = _layers[static_cast<std::size_t>(layerIndex)];
    StateInfo info;
    // An empty layer has no current state, so the default info with name hash 0 is returned.
    if (l.states.empty()) return info;
    const State& s = l.states[static_cast<std::size_t>(l.current)];
    info.nameHash = s.hash;
    info.length = s.length();
    info.loop = s.clip && s.clip->isLooping();
    info.speed = s.speed;
    // A zero-length clip is over as soon as it starts.
    info.normalizedTime = info.length > 0.0f ? l.time / info.length : 1.0f;
    return info;
}

// Parameters need no declaration; the first set creates the entry.
void Animator::SetBool(int nameHash, bool value) {
    for (auto& p : _parameters)
        if (p.hash == nameHash) {
            p.value = value;
            return;
        }
    _parameters.push_back(Parameter{nameHash, value});
}

bool Animator::GetBool(int nameHash) const {
    for (const auto& p : _parameters)
        if (p.hash == nameHash) return p.value;
    return false;
}

void Animator::Enter(Layer& layer, int state, float time) {
    layer.current = state;
    layer.time = time;
}

void Animator::ApplyPose(const Layer& layer) {
    if (layer.states.empty()) return;
    const State& s = layer.states[static_cast<std::size_t>(layer.current)];
    if (!s.clip) return;
    float t = layer.time;
    const float length = s.clip->length();
    // Wraps a local copy, while the layer time keeps growing. For a 2 s loop, time 5 samples at 1;
    // time -0.5 samples at 1.5, as fmod keeps the sign and the length is added back. Clips that do
    // not loop are clamped by Sample.
    if (s.clip->isLooping() && length > 0.0f) {
        t = std::fmod(t, length);
        if (t < 0.0f) t += length;
    }
    s.clip->Sample(transform(), t);
}

void Animator::Advance(float dt) {
    for (Layer& l : _layers) {
        if (l.states.empty()) continue;
        const State& current = l.states[static_cast<std::size_t>(l.current)];
        for (const Transition& tr : current.transitions) {
            // A transition to the state already current is ignored, otherwise it would restart on
            // each frame while the parameter holds.
            if (tr.to != l.current && GetBool(tr.parameter) == tr.value) {
                Enter(l, tr.to, 0.0f);
                break;
            }
        }
        // The state is looked up again because a transition may just have changed it. The new
        // state then receives the whole dt at its own speed.
        l.time += dt * _speed * l.states[static_cast<std::size_t>(l.current)].speed;
        ApplyPose(l);
    }
}

void Animator::ResetToDefaults() {
    for (Layer& l : _layers) Enter(l, 0, 0.0f);
    _parameters.clear();
}

void Animator::OnEnable() {
    // Reset comes before posing, so the default states are visible at once, even if the system
    // first advances this animator next frame.
    ResetToDefaults();
    for (const Layer& l : _layers) ApplyPose(l);
    if (Engine* engine = Engine::Current()) AnimationSystem::Install(*engine).Register(*this);
}

void Animator::OnDisable() {
    // Uses Current rather than Install, so that disabling never creates a system.
    if (AnimationSystem* system = AnimationSystem::Current()) system->Unregister(*this);
}

}  // namespace engine::anim
