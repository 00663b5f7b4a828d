/*
 * Keeps the strip, the trigger and the emitters in step with one width, and answers containment
 * from the trigger's transform. SetReferences or Setup supplies the parts first, since setWidth
 * resizes only the parts already wired; absent ones are skipped throughout.
 */
#include "game/levels/Goal.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace clackway {

void Goal::SetReferences(const References& references) {
    _trigger = references.trigger;
    _pattern = references.pattern;
    _confettiLParticles = references.confettiL;
    _confettiRParticles = references.confettiR;
    _confettiL = _confettiLParticles ? &_confettiLParticles->transform() : nullptr;
    _confettiR = _confettiRParticles ? &_confettiRParticles->transform() : nullptr;
    if (_pattern) {
        // The authored z scale is remembered here because setWidth writes it back as the strip's
        // height each time.
        const glm::vec3 scale = _pattern->localScale();
        _patternSize = {scale.x, scale.z};
    }
}

void Goal::Setup(engine::physics::BoxCollider& trigger, engine::Transform* confettiL, engine::Transform* confettiR) {
    _trigger = &trigger;
    _confettiL = confettiL;
    _confettiR = confettiR;
}

void Goal::setWidth(float width) {
    // NaN is caught first because std::clamp would return it unchanged, and it would then reach
    // every scale and position below.
    _width = std::isnan(width) ? 0.0f : std::clamp(width, 0.0f, MAX_WIDTH);
    _patternSize.x = _width;
    if (_pattern) {
        const glm::vec3 scale = _pattern->localScale();
        _pattern->setLocalScale({_width, scale.y, _patternSize.y});
    }
    if (_trigger) {
        engine::Transform& t = _trigger->transform();
        const glm::vec3 scale = t.localScale();
        t.setLocalScale({_width, scale.y, scale.z});
    }
    // The strip is centred on the goal, so each end lies half a width out: a width of 10 gives 5 -
    // 2 = 3, putting the emitters at x -3 and 3.
    const float end = _width * 0.5f - CONFETTI_INSET;
    if (_confettiL) {
        const glm::vec3 p = _confettiL->localPosition();
        _confettiL->setLocalPosition({-end, p.y, p.z});
    }
    if (_confettiR) {
        const glm::vec3 p = _confettiR->localPosition();
        _confettiR->setLocalPosition({end, p.y, p.z});
    }
}

bool Goal::Contains(glm::vec3 point) const {
    if (!_trigger) return false;
    // The inverse transform also undoes the scale set by setWidth, so the collider's unscaled size
    // is the right measure: with a size.x of 1 and a width of 6, points less than 3 from the
    // centre pass on x.
    const glm::vec3 local = _trigger->transform().InverseTransformPoint(point) - _trigger->center();
    const glm::vec3 half = _trigger->size() * 0.5f;
    return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
}

void Goal::PlayConfetti() {
    if (_confettiLParticles) _confettiLParticles->Play();
    if (_confettiRParticles) _confettiRParticles->Play();
}

void Goal::ClearConfetti() {
    using Stop = engine::anim::ParticleSystem::StopBehavior;
    if (_confettiLParticles) _confettiLParticles->Stop(true, Stop::StopEmittingAndClear);
    if (_confettiRParticles) _confettiRParticles->Stop(true, Stop::StopEmittingAndClear);
}

}  // namespace clackway
