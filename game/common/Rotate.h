#pragma once
// Spins its object about a local axis at a steady rate of real time (runs while the game is paused too).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace clackway {

class Rotate : public engine::Component {
public:
    // The local axis of rotation.
    glm::vec3 vec() const { return _vec; }
    void setVec(glm::vec3 axis) { _vec = axis; }
    // Degrees per second of unscaled time.
    float speed() const { return _speed; }
    void setSpeed(float degreesPerSecond) { _speed = degreesPerSecond; }

    void Update() override;

private:
    glm::vec3 _vec{0.0f, 0.0f, 1.0f};
    float _speed = -100.0f;
};

}  // namespace clackway
