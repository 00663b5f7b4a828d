#pragma once
// Particles simulated headless (drawn later by the renderer): emitted at the object's world position along its
// forward within a cone, at a rate per second and in bursts, each with a start colour, speed, size and lifetime,
// pulled by gravity. World-space trigger volumes report particles that enter them: once per simulated frame with
// at least one entering particle, OnParticleTriggerAsObservable emits how many entered. Its own seeded random
// stream keeps runs identical.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::anim {

class ParticleSystem final : public engine::Component {
public:
    static constexpr int MAX_TRIGGER_VOLUMES = 32;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        Color color;
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
        // Bit i: inside trigger volume i at the last step.
        std::uint32_t insideVolumes = 0;
    };
    struct Burst {
        // Seconds into each cycle of `duration`.
        float time = 0.0f;
        int count = 0;
    };
    enum class StopBehavior : std::int32_t { StopEmitting = 0, StopEmittingAndClear = 1 };

    ParticleSystem();

    // Main settings (authored).
    float duration() const noexcept { return _duration; }
    // Positive, else ArgumentOutOfRangeError("duration").
    void setDuration(float seconds);
    bool loop() const noexcept { return _loop; }
    void setLoop(bool loop) noexcept { _loop = loop; }
    bool playOnAwake() const noexcept { return _playOnAwake; }
    // Plays when its object becomes active (true by default).
    void setPlayOnAwake(bool value) noexcept { _playOnAwake = value; }
    float startLifetime() const noexcept { return _startLifetime; }
    void setStartLifetime(float seconds) noexcept { _startLifetime = seconds; }
    float startSpeed() const noexcept { return _startSpeed; }
    void setStartSpeed(float speed) noexcept { _startSpeed = speed; }
    float startSize() const noexcept { return _startSize; }
    void setStartSize(float size) noexcept { _startSize = size; }
    // One colour for every particle, or a random pick among several (equal chances).
    void setStartColor(const Color& color);
    void setStartColors(std::vector<Color> colors);
    const std::vector<Color>& startColors() const noexcept { return _startColors; }
    float gravityModifier() const noexcept { return _gravityModifier; }
    // Times the standard gravity of 9.81 m/s² downwards.
    void setGravityModifier(float modifier) noexcept { _gravityModifier = modifier; }
    int maxParticles() const noexcept { return _maxParticles; }
    void setMaxParticles(int count);
    // Half-angle of the emission cone around the object's forward, degrees.
    float shapeAngle() const noexcept { return _shapeAngle; }
    void setShapeAngle(float degrees) noexcept { _shapeAngle = degrees; }
    bool useUnscaledTime() const noexcept { return _useUnscaledTime; }
    void setUseUnscaledTime(bool value) noexcept { _useUnscaledTime = value; }
    // Restarts the random stream.
    void setRandomSeed(std::uint32_t seed) noexcept;

    // Emission.
    float rateOverTime() const noexcept { return _rateOverTime; }
    void setRateOverTime(float perSecond) noexcept { _rateOverTime = perSecond > 0.0f ? perSecond : 0.0f; }
    const std::vector<Burst>& bursts() const noexcept { return _bursts; }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }

    // Trigger volumes (world-space boxes); more than MAX_TRIGGER_VOLUMES throws InvalidOperationError.
    void AddTriggerVolume(const Bounds& volume);
    void ClearTriggerVolumes() { _volumes.clear(); }
    const std::vector<Bounds>& triggerVolumes() const noexcept { return _volumes; }
    // Entering particles are removed instead of flying on (false by default).
    void setKillOnTriggerEnter(bool kill) noexcept { _killOnTriggerEnter = kill; }
    rx::Observable<int> OnParticleTriggerAsObservable() const { return _trigger.AsObservable(); }

    // Starts (or resumes) emitting; after a stop it starts a new cycle. Also child systems when withChildren.
    void Play(bool withChildren = true);
    // Stops emitting; live particles go on unless the behaviour clears them.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits count particles now (also while stopped).
    void Emit(int count);

    bool isPlaying() const noexcept { return _playing; }
    bool isEmitting() const noexcept { return _emitting; }
    // Not playing and no particle left.
    bool isStopped() const noexcept { return !_playing && _particles.empty(); }
    // Playing, or particles left.
    bool IsAlive() const noexcept { return _playing || !_particles.empty(); }
    int particleCount() const noexcept { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const noexcept { return _particles; }
    // Seconds into the current cycle.
    float time() const noexcept { return _time; }

    // Advances by dt seconds: emission, motion, ageing, triggers. The animation system calls it each frame.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    float NextFloat();
    void EmitOne();
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& fn);

    float _duration = 5.0f;
    bool _loop = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    std::vector<Color> _startColors{Color::White()};
    float _gravityModifier = 0.0f;
    int _maxParticles = 1000;
    float _shapeAngle = 25.0f;
    bool _useUnscaledTime = false;
    std::uint32_t _seed = 1;
    std::uint32_t _random = 1;

    float _rateOverTime = 10.0f;
    float _emitAccumulator = 0.0f;
    std::vector<Burst> _bursts;
    std::vector<bool> _burstDone;

    std::vector<Bounds> _volumes;
    bool _killOnTriggerEnter = false;
    rx::Subject<int> _trigger;

    std::vector<Particle> _particles;
    float _time = 0.0f;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine::anim
