#pragma once
// The particles that play while the skin-point gauge charges, coloured like the gauge's target skin.
#include "engine/core/Component.h"
#include "engine/di/Injectable.h"

namespace engine::anim {
class ParticleSystem;
}

namespace clackway {

class ChargeParticle : public engine::Component, public engine::di::Injectable {
public:
    ChargeParticle() = default;
    explicit ChargeParticle(engine::anim::ParticleSystem* particles) : _particles(particles) {}

    engine::anim::ParticleSystem* particles() const { return _particles; }
    void setParticles(engine::anim::ParticleSystem* particles) { _particles = particles; }

    // With a gauge snapshot whose skin has particle colours, the start colour becomes a random pick among them.
    void Inject(engine::di::Container& container) override;
    void Play();

private:
    engine::anim::ParticleSystem* _particles = nullptr;
};

}  // namespace clackway
