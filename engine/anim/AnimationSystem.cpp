/*
 * Drives the registered animators and then the particle systems once per update, giving each the
 * time step it asks for. The components register when enabled and unregister when disabled; the
 * lists hold plain pointers and own nothing. Since an update may itself enable or disable
 * components, removal during the walk only blanks a slot, and the blanks are dropped afterwards.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Hooks.h"
#include "engine/core/Time.h"

namespace engine::anim {

AnimationSystem* AnimationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<AnimationSystem>() : nullptr;
}

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    if (auto* system = engine.GetSystem<AnimationSystem>()) return *system;
    return engine.AddSystem<AnimationSystem>();
}

template <typename T>
void AnimationSystem::Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Erasing mid-walk would shift later entries down and make the loop skip one. With A, B, C and
    // B leaving at index 1, C would move to 1 while the loop goes on to 2.
    if (_walking) {
        *it = nullptr;
        _dirty = true;
    } else {
        list.erase(it);
    }
}

template <typename T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void AnimationSystem::Register(Animator& animator) {
    // A second registration is ignored, so an animator is not advanced twice per frame.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}
void AnimationSystem::Unregister(Animator& animator) {
    Remove(_animators, &animator);
}
void AnimationSystem::Register(ParticleSystem& particles) {
    if (std::find(_particles.begin(), _particles.end(), &particles) == _particles.end())
        _particles.push_back(&particles);
}
void AnimationSystem::Unregister(ParticleSystem& particles) {
    Remove(_particles, &particles);
}

void AnimationSystem::OnUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    _walking = true;
    // Counted once: what registers during the walk starts next frame.
    const std::size_t animators = _animators.size();
    for (std::size_t i = 0; i < animators; ++i) {
        // Read by index, because a registration during the walk can reallocate the vector.
        Animator* a = _animators[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        const float dt = a->updateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : scaled;
        detail::CallHook("Animator update", a->name(), [a, dt] { a->Advance(dt); });
    }
    // Counted after the animators have run, so a particle system registered by one of them is
    // still simulated this frame.
    const std::size_t particles = _particles.size();
    for (std::size_t i = 0; i < particles; ++i) {
        ParticleSystem* p = _particles[i];
        if (!p || !p->isActiveAndEnabled()) continue;
        const float dt = p->useUnscaledTime() ? unscaled : scaled;
        detail::CallHook("ParticleSystem update", p->name(), [p, dt] { p->Simulate(dt); });
    }
    _walking = false;
    if (_dirty) {
        Compact(_animators);
        Compact(_particles);
        _dirty = false;
    }
}

}  // namespace engine::anim
