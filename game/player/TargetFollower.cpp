/*
 * Moves the rig in two ways: a routine that follows the target frame by frame, and a tween started
 * anew for each subscriber. Both write the rig's local position, and both hold the follower or
 * target weakly across waits and callbacks, checking again before use.
 */
#include "game/player/TargetFollower.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "game/common/TweenPlayExtensions.h"

namespace clackway {

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using engine::rx::Unit;

engine::rx::Subscription TargetFollower::Follow(engine::Transform& target) {
    const engine::RoutineHandle handle = StartRoutine(FollowRoutine(engine::Weak<engine::Transform>::From(target)));
    // The weak reference lets the subscription outlive the follower: disposing it then does
    // nothing.
    return Subscription([self = engine::Weak<TargetFollower>::From(*this), handle] {
        if (auto* follower = self.get()) follower->StopRoutine(handle);
    });
}

engine::Routine TargetFollower::FollowRoutine(engine::Weak<engine::Transform> target) {
    const engine::Transform* followed = target.get();
    if (!followed) co_return;
    const glm::vec3 start = followed->position();
    transform().setLocalPosition(start);
    float y = start.y;
    float startY = start.y;
    float targetY = start.y;
    float elapsed = 0.0f;
    for (;;) {
        co_await engine::NextFrame();
        followed = target.get();
        if (!followed) co_return;
        const glm::vec3 p = followed->position();
        // A new height restarts the glide from where the rig is. With a linear curve over 1
        // second, a rise from 0 to 2 has reached 1 after half a second; if the target then goes to
        // 3, the rig runs from 1 to 3 in a fresh second.
        if (!engine::math::Approximately(p.y, targetY)) {
            targetY = p.y;
            elapsed = 0.0f;
            startY = transform().localPosition().y;
        }
        // At rest the clock stays at zero, so idle time does not count towards the next glide.
        if (engine::math::Approximately(y, targetY)) {
            elapsed = 0.0f;
        } else {
            elapsed += engine::Time::unscaledDeltaTime();
            // A zero duration jumps at once instead of dividing by zero.
            const float t = _followYDuration > 0.0f ? engine::math::Clamp01(elapsed / _followYDuration) : 1.0f;
            y = startY + (targetY - startY) * engine::tween::Evaluate(_yEaseType, t);
        }
        transform().setLocalPosition({p.x, y, p.z});
    }
}

Observable<Unit> TargetFollower::FollowAsync(engine::Transform& target, float duration) {
    const glm::vec3 end = target.position();
    return Observable<Unit>::Create(
        [self = engine::Weak<TargetFollower>::From(*this), end, duration](Observer<Unit> observer) -> Subscription {
            // Runs on subscription, so the tween starts from wherever the rig is then; a follower
            // already destroyed completes without a value.
            TargetFollower* follower = self.get();
            if (!follower) {
                observer.OnCompleted();
                return Subscription{};
            }
            const engine::tween::Tween tween = engine::tween::DOLocalMove(follower->transform(), end, duration);
            return TweenPlayExtensions::PlayAsync(tween, false).AsUnit().Subscribe(observer);
        });
}

}  // namespace clackway
