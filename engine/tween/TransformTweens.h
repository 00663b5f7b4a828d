#pragma once
// Tweens of a Transform's pose, linked to it: they are killed (without completing) when the transform dies.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

// How rotations travel from the current to the target angles.
enum class RotateMode : std::int32_t {
    Fast,           // the shortest way (at most 180 degrees)
    FastBeyond360,  // each Euler angle moves from its current reading to the target, whole turns included
};

Tween DOMove(Transform& target, glm::vec3 endValue, float duration);
Tween DOLocalMove(Transform& target, glm::vec3 endValue, float duration);
Tween DOMoveY(Transform& target, float endValue, float duration);
Tween DOLocalMoveY(Transform& target, float endValue, float duration);
// Local scale.
Tween DOScale(Transform& target, glm::vec3 endValue, float duration);
Tween DOScale(Transform& target, float endValue, float duration);
// World rotation to the Euler angles (degrees).
Tween DORotate(Transform& target, glm::vec3 endEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& target, glm::vec3 endEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

}  // namespace engine::tween
