#pragma once
// The start colours of the result scenes' particles: with n colours every particle takes one of them, each with
// the same chance (a stepped gradient with key i at (i + 1) / n, sampled at random).
#include <span>

#include "engine/core/Color.h"

namespace engine::anim {
class ParticleSystem;
}

namespace clackway {

class ParticleColors {
public:
    // Makes the particles' start colour a random pick among the colours (nothing for an empty list).
    static void CreateMinMaxGradient(engine::anim::ParticleSystem& particles, std::span<const engine::Color> colors);
};

}  // namespace clackway
