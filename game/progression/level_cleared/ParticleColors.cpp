#include "game/progression/level_cleared/ParticleColors.h"

#include <vector>

#include "engine/anim/ParticleSystem.h"

namespace clackway {

void ParticleColors::CreateMinMaxGradient(engine::anim::ParticleSystem& particles,
                                          std::span<const engine::Color> colors) {
    if (colors.empty()) return;
    // Sampling the stepped gradient uniformly picks each key with the same chance, which is what the particle
    // system's list of start colours does.
    particles.setStartColors(std::vector<engine::Color>(colors.begin(), colors.end()));
}

}  // namespace clackway
