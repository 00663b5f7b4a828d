/*
 * Range-checked setters of the light, which keep the old value when they throw.
 */
#include "engine/render/Light.h"

#include "engine/core/Errors.h"

namespace engine::render {

void Light::setIntensity(float intensity) {
    // The negated comparison also catches NaN, which intensity < 0 would let through.
    if (!(intensity >= 0.0f)) throw ArgumentOutOfRangeError("intensity", "must not be negative");
    _intensity = intensity;
}

void Light::setShadowStrength(float strength) {
    if (!(strength >= 0.0f && strength <= 1.0f)) throw ArgumentOutOfRangeError("shadowStrength", "must lie in 0..1");
    _shadowStrength = strength;
}

}  // namespace engine::render
