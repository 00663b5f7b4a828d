#pragma once
// Moves the camera rig after a target: exactly in x and z every frame, gliding to each new target height over a
// fixed stretch of real time; or once onto a target with a tween. The rig's parent sits at the origin unrotated and
// unscaled, since the target's world position is applied as the rig's local position.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"
#include "engine/tween/Ease.h"

namespace clackway {

class TargetFollower : public engine::Component {
public:
    // Seconds of real time for a height glide.
    float followYDuration() const { return _followYDuration; }
    void setFollowYDuration(float seconds) { _followYDuration = seconds; }
    // The curve of a height glide.
    engine::tween::Ease yEaseType() const { return _yEaseType; }
    void setYEaseType(engine::tween::Ease ease) { _yEaseType = ease; }

    // Puts the rig on the target now and follows it every frame, ignoring the time scale, until the subscription is
    // disposed or the target or this follower is destroyed (it then ends silently).
    engine::rx::Subscription Follow(engine::Transform& target);
    // Tweens the rig onto the target's position as it is now (a later move of the target does not change the end)
    // over duration seconds with the tween library's default easing; emits once when there. Disposing kills the
    // tween where it is.
    engine::rx::Observable<engine::rx::Unit> FollowAsync(engine::Transform& target, float duration);

private:
    engine::Routine FollowRoutine(engine::Weak<engine::Transform> target);

    float _followYDuration = 1.0f;
    engine::tween::Ease _yEaseType = engine::tween::Ease::Linear;
};

}  // namespace clackway
