/*
 * Builds tweens that read and write a Transform through pointers to its getters and setters.
 * Position, scale and FastBeyond360 rotation interpolate plain numbers through To, while Fast
 * rotation uses its own quaternion value. Every path ends in SetLink, because the stored callbacks
 * and values hold a bare reference to the Transform and rely on the runner to stop once it is
 * gone.
 */
#include "engine/tween/TransformTweens.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

namespace {

// Transform setters are only reached while the link is alive: the runner checks it before every write.
template <typename Get, typename Set>
Tween Linked(Transform& target, Get get, Set set, glm::vec3 end, float duration) {
    // Nothing is read here: the getter runs when the tween starts, so a delayed move sets off from
    // wherever the target is by then.
    Tween t = To(
        TweenRunner::Current(), [&target, get] { return (target.*get)(); },
        [&target, set](glm::vec3 v) { (target.*set)(v); }, end, duration);
    return t.SetLink(target);
}

// Animates the height alone, leaving x and z to other code or other tweens.
template <typename Get, typename Set>
Tween LinkedY(Transform& target, Get get, Set set, float end, float duration) {
    Tween t = To(
        TweenRunner::Current(), [&target, get] { return (target.*get)().y; },
        [&target, get, set](float y) {
            // Read afresh for every write; a position kept from the start would undo any x or z
            // movement made since.
            glm::vec3 p = (target.*get)();
            p.y = y;
            (target.*set)(p);
        },
        end, duration);
    return t.SetLink(target);
}

// Interpolates between orientations rather than angles. Slerp takes the shorter arc, so going from
// 0 to 270 degrees about one axis turns 90 degrees the other way.
class RotationValue final : public TweenValue {
public:
    RotationValue(Transform& target, glm::vec3 endEuler, bool local) : _target(target), _local(local) {
        _end = math::Euler(endEuler);
    }
    // Must read the same space that Apply writes, or the first write would make the target jump.
    void Start() override { _start = _local ? _target.localRotation() : _target.rotation(); }
    void Apply(float k) override {
        // Normalizing keeps rounding and slerp's linear shortcut for nearly equal rotations from
        // leaving a quaternion that is not of unit length.
        const glm::quat q = glm::normalize(glm::slerp(_start, _end, k));
        if (_local) {
            _target.setLocalRotation(q);
        } else {
            _target.setRotation(q);
        }
    }

private:
    Transform& _target;
    glm::quat _start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _end{1.0f, 0.0f, 0.0f, 0.0f};
    bool _local;
};

// FastBeyond360 has to tween the angles themselves: 720 degrees and 0 are the same orientation, so
// a quaternion tween would lose the two turns.
Tween Rotate(Transform& target, glm::vec3 endEuler, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        return local ? Linked(target, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, endEuler, duration)
                     : Linked(target, &Transform::eulerAngles, &Transform::setEulerAngles, endEuler, duration);
    }
    Tween t = TweenRunner::Current().Add(std::make_unique<RotationValue>(target, endEuler, local), duration);
    return t.SetLink(target);
}

}  // namespace

Tween DOMove(Transform& target, glm::vec3 endValue, float duration) {
    return Linked(target, &Transform::position, &Transform::setPosition, endValue, duration);
}
Tween DOLocalMove(Transform& target, glm::vec3 endValue, float duration) {
    return Linked(target, &Transform::localPosition, &Transform::setLocalPosition, endValue, duration);
}
Tween DOMoveY(Transform& target, float endValue, float duration) {
    return LinkedY(target, &Transform::position, &Transform::setPosition, endValue, duration);
}
Tween DOLocalMoveY(Transform& target, float endValue, float duration) {
    return LinkedY(target, &Transform::localPosition, &Transform::setLocalPosition, endValue, duration);
}
Tween DOScale(Transform& target, glm::vec3 endValue, float duration) {
    return Linked(target, &Transform::localScale, &Transform::setLocalScale, endValue, duration);
}
Tween DOScale(Transform& target, float endValue, float duration) {
    // One number fills all three axes, so a scale of (1, 2, 1) sent to 3 ends at (3, 3, 3) and
    // loses its proportions.
    return DOScale(target, glm::vec3(endValue), duration);
}
Tween DORotate(Transform& target, glm::vec3 endEulerDegrees, float duration, RotateMode mode) {
    return Rotate(target, endEulerDegrees, duration, mode, false);
}
Tween DOLocalRotate(Transform& target, glm::vec3 endEulerDegrees, float duration, RotateMode mode) {
    return Rotate(target, endEulerDegrees, duration, mode, true);
}

}  // namespace engine::tween
