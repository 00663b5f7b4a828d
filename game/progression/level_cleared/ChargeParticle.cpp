/*
 * Colours the gauge's particles from the injected skin and plays them on request, doing nothing
 * when no particle system is set.
 */
#include "game/progression/level_cleared/ChargeParticle.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/di/Container.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/level_cleared/ParticleColors.h"

namespace clackway {

void ChargeParticle::Inject(engine::di::Container& container) {
    const SkinPointVO* skinPoint = container.TryResolve<SkinPointVO>();
    // Without a gauge snapshot the particles keep their existing colours.
    if (!_particles || !skinPoint) return;
    ParticleColors::CreateMinMaxGradient(*_particles, skinPoint->skinMaster().particleColors());
}

void ChargeParticle::Play() {
    if (_particles) _particles->Play();
}

}  // namespace clackway
