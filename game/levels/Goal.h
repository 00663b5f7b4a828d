#pragma once
// The finish area at the end of the path: a box trigger that answers whether a point lies inside it, and a width
// across the path that sizes the trigger and places the two confetti emitters near its ends.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine::physics {
class BoxCollider;
}

namespace clackway {

class Goal : public engine::Component {
public:
    static constexpr float MAX_WIDTH = 100.0f;
    // How far inside each end of the strip the emitters sit.
    static constexpr float CONFETTI_INSET = 2.0f;

    // Wiring of the goal template; the emitter transforms may be absent.
    void Setup(engine::physics::BoxCollider& trigger, engine::Transform* confettiL = nullptr,
               engine::Transform* confettiR = nullptr);

    float width() const { return _width; }
    // Clamped to 0..MAX_WIDTH; scales the trigger across the path and moves the emitters to the new ends.
    void setWidth(float width);

    // Strictly inside the trigger box (a point on a face is outside), in the trigger's own, possibly rotated, frame.
    bool Contains(glm::vec3 point) const;

    engine::physics::BoxCollider* trigger() const { return _trigger; }

private:
    engine::physics::BoxCollider* _trigger = nullptr;
    engine::Transform* _confettiL = nullptr;
    engine::Transform* _confettiR = nullptr;
    float _width = 0.0f;
};

}  // namespace clackway
