#pragma once
// The finish area at the end of the path: a flat check pattern as wide as the level says, a box trigger that answers
// whether a point lies inside it, and two confetti emitters near its ends that celebrate a cleared level.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}
namespace engine::anim {
class ParticleSystem;
}
namespace engine::physics {
class BoxCollider;
}

namespace clackway {

class Goal : public engine::Component {
public:
    static constexpr float MAX_WIDTH = 100.0f;
    // How far inside each end of the strip the emitters sit.
    static constexpr float CONFETTI_INSET = 2.0f;

    // The parts of the goal template (what an editor would wire); all but the trigger may be absent.
    struct References {
        engine::physics::BoxCollider* trigger = nullptr;
        // The flat strip; its local x scale is the drawn width, its local z scale the drawn height.
        engine::Transform* pattern = nullptr;
        engine::anim::ParticleSystem* confettiL = nullptr;
        engine::anim::ParticleSystem* confettiR = nullptr;
    };

    void SetReferences(const References& references);
    // Wiring of a bare goal: a trigger and, optionally, the emitters' transforms.
    void Setup(engine::physics::BoxCollider& trigger, engine::Transform* confettiL = nullptr,
               engine::Transform* confettiR = nullptr);

    float width() const { return _width; }
    // Clamped to 0..MAX_WIDTH (NaN counts as 0): sizes the pattern and the trigger across the path and moves the
    // emitters to the new ends.
    void setWidth(float width);
    // The check pattern's drawn size (width across the path, height along it).
    glm::vec2 patternSize() const { return _patternSize; }

    // Strictly inside the trigger box (a point on a face is outside), in the trigger's own, possibly rotated, frame.
    bool Contains(glm::vec3 point) const;

    // Starts both emitters.
    void PlayConfetti();
    // Stops both emitters and removes their particles.
    void ClearConfetti();

    engine::physics::BoxCollider* trigger() const { return _trigger; }
    engine::anim::ParticleSystem* confettiL() const { return _confettiLParticles; }
    engine::anim::ParticleSystem* confettiR() const { return _confettiRParticles; }

private:
    engine::physics::BoxCollider* _trigger = nullptr;
    engine::Transform* _pattern = nullptr;
    engine::Transform* _confettiL = nullptr;
    engine::Transform* _confettiR = nullptr;
    engine::anim::ParticleSystem* _confettiLParticles = nullptr;
    engine::anim::ParticleSystem* _confettiRParticles = nullptr;
    glm::vec2 _patternSize{0.0f};
    float _width = 0.0f;
};

}  // namespace clackway
