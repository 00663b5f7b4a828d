#pragma once
// The animation of one Engine: after the components' Update each frame it advances every enabled Animator and
// simulates every ParticleSystem (scaled time unless they ask for unscaled time).
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::anim {

class Animator;
class ParticleSystem;

class AnimationSystem final : public EngineSystem {
public:
    AnimationSystem() = default;

    // The system of the running Engine (null when none was installed).
    static AnimationSystem* Current();
    // Adds a system to the engine, or returns the one it already has.
    static AnimationSystem& Install(Engine& engine);

    void OnUpdate() override;

    // Engine side: registration by the components (safe while the system walks its lists).
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(ParticleSystem& particles);
    void Unregister(ParticleSystem& particles);

private:
    template <typename T>
    void Remove(std::vector<T*>& list, T* item);
    template <typename T>
    void Compact(std::vector<T*>& list);

    std::vector<Animator*> _animators;
    std::vector<ParticleSystem*> _particles;
    bool _walking = false;
    bool _dirty = false;
};

}  // namespace engine::anim
