/*
 * Emits particles in a cone from the object's position and moves them under gravity. Simulate
 * first emits what the rate and the bursts call for, then ages and moves each live particle, new
 * ones included, and finally reports how many entered a trigger volume. Two flags share the
 * control: emitting means the cycle is producing particles, while playing lasts until a
 * non-looping system has also lost its last one. Stopping without clearing lets live particles
 * finish their lifetime.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {

namespace {
constexpr float GRAVITY = 9.81f;
}

ParticleSystem::ParticleSystem() {
    // The renderer finds the systems to draw in the engine's registry.
    ListAs<ParticleSystem>();
    _particles.reserve(64);
}

void ParticleSystem::setDuration(float seconds) {
    if (!(seconds > 0.0f)) throw ArgumentOutOfRangeError("duration");
    _duration = seconds;
}

void ParticleSystem::setStartColor(const Color& color) {
    _startColors.assign(1, color);
}

void ParticleSystem::setStartColors(std::vector<Color> colors) {
    if (colors.empty()) throw ArgumentError("colors", "at least one colour");
    _startColors = std::move(colors);
}

void ParticleSystem::setMaxParticles(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("maxParticles");
    // Lowering the limit removes no live particles; it blocks new ones until the count falls below
    // it.
    _maxParticles = count;
    _particles.reserve(static_cast<std::size_t>(count));
}

void ParticleSystem::setRandomSeed(std::uint32_t seed) noexcept {
    _seed = seed;
    // A xorshift generator seeded with 0 would return 0 forever, so 0 is replaced by 1.
    _random = seed ? seed : 1u;
}

void ParticleSystem::AddTriggerVolume(const Bounds& volume) {
    // Each volume owns one bit of a particle's 32-bit inside mask, hence the limit.
    if (_volumes.size() >= static_cast<std::size_t>(MAX_TRIGGER_VOLUMES))
        throw InvalidOperationError("a particle system takes at most 32 trigger volumes");
    _volumes.push_back(volume);
}

float ParticleSystem::NextFloat() {
    // xorshift32: small, fast and the same on every platform.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The upper 24 bits fit a float exactly, so the result lies in 0..1 and never reaches 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A non-looping system whose cycle is over still counts as playing while particles live,
        // so Play does nothing until the last has gone.
        if (p._playing) return;
        if (!p._emitting) {
            p._time = 0.0f;
            p._emitAccumulator = 0.0f;
            p._burstDone.assign(p._bursts.size(), false);
        }
        p._playing = true;
        p._emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p._playing = false;
        p._emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the request is dropped before any random number is drawn.
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    Transform& t = transform();
    // A direction in the cone: tilt from forward by up to the half-angle, around it by any angle.
    const float tilt = glm::radians(_shapeAngle) * NextFloat();
    const float around = glm::two_pi<float>() * NextFloat();
    // A unit vector with z as forward, so the start speed alone sets the magnitude. A shape angle
    // of 30 allows tilts from 0 to 30 degrees.
    const glm::vec3 local(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
    Particle p;
    p.position = t.position();
    p.velocity = t.TransformDirection(local) * _startSpeed;
    // With three colours a draw of 0.5 picks index 1. The min keeps the index valid should the
    // product round up to the size.
    const std::size_t pick = std::min(_startColors.size() - 1,
                                      static_cast<std::size_t>(NextFloat() * static_cast<float>(_startColors.size())));
    p.color = _startColors[pick];
    p.size = _startSize;
    p.lifetime = _startLifetime;
    // A particle born inside a volume is marked as inside, so it does not count as entering until
    // it has left and come back.
    for (std::size_t i = 0; i < _volumes.size(); ++i)
        if (_volumes[i].Contains(p.position)) p.insideVolumes |= 1u << i;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    if (_emitting) {
        const float start = _time;
        const float end = _time + dt;
        _emitAccumulator += _rateOverTime * dt;
        // The fraction is carried over: at rate 10 and dt 0.25 the sum is 2.5, which emits 2 and
        // keeps 0.5, so the next step emits 3.
        const int fromRate = static_cast<int>(_emitAccumulator);
        _emitAccumulator -= static_cast<float>(fromRate);
        Emit(fromRate);
        for (std::size_t i = 0; i < _bursts.size(); ++i) {
            // Covers bursts added after Play sized the flags.
            if (_burstDone.size() < _bursts.size()) _burstDone.resize(_bursts.size(), false);
            if (!_burstDone[i] && _bursts[i].time >= start && _bursts[i].time < end) {
                _burstDone[i] = true;
                Emit(_bursts[i].count);
            }
        }
        _time = end;
        // Frames of a float length add up a little short: a 1 s cycle of 0.02 s frames still ends on frame 50.
        if (_time >= _duration - 1e-5f) {
            if (_loop) {
                // Overshoot carries into the next cycle: 1.03 with a duration of 1 continues at
                // 0.03. The max catches the tiny negative value left when the tolerance ended the
                // cycle early.
                _time = std::max(0.0f, _time - _duration);
                _burstDone.assign(_bursts.size(), false);
            } else {
                _time = _duration;
                _emitting = false;
            }
        }
    }

    const glm::vec3 gravity(0.0f, -GRAVITY * _gravityModifier, 0.0f);
    int entered = 0;
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // This is cheap but does not preserve order.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        std::uint32_t inside = 0;
        for (std::size_t v = 0; v < _volumes.size(); ++v)
            if (_volumes[v].Contains(p.position)) inside |= 1u << v;
        // Bits set now but not before: from 01 to 11 leaves 10, an entry. Entering two volumes in
        // one step still counts the particle once.
        const bool enteredNow = (inside & ~p.insideVolumes) != 0;
        p.insideVolumes = inside;
        if (enteredNow) {
            ++entered;
            if (_killOnTriggerEnter) {
                p = _particles.back();
                _particles.pop_back();
                continue;
            }
        }
        ++i;
    }
    // A non-looping system that has emitted its cycle stops playing once its last particle is gone.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
    // Sent after the loop, so a subscriber that emits or clears cannot disturb the iteration.
    if (entered > 0) _trigger.OnNext(entered);
}

void ParticleSystem::OnEnable() {
    if (Engine* engine = Engine::Current()) AnimationSystem::Install(*engine).Register(*this);
    if (_playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing also ends emission, so a later Play starts a fresh cycle.
    Stop(false, StopBehavior::StopEmittingAndClear);
    if (AnimationSystem* system = AnimationSystem::Current()) system->Unregister(*this);
}

}  // namespace engine::anim
