#pragma once
// The short animation a piece plays when it is put down; physics leaves the body alone (kinematic) while it plays.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace engine::anim {
class Animator;
}

namespace clackway {

class Domino;

class DominoPutAnimator : public engine::Component {
public:
    // The member names are the animator's state names.
    enum class State : std::int32_t { Idle = 0, Normal = 1, Perfect = 2 };
    static std::string_view StateName(State state);

    DominoPutAnimator() = default;
    DominoPutAnimator(engine::anim::Animator* animator, Domino* domino) : _animator(animator), _domino(domino) {}
    void SetReferences(engine::anim::Animator* animator, Domino* domino) {
        _animator = animator;
        _domino = domino;
    }
    engine::anim::Animator* animator() const { return _animator; }

    engine::rx::Observable<engine::rx::Unit> PlayNormalAsync() { return PlayAsync(State::Normal); }
    engine::rx::Observable<engine::rx::Unit> PlayPerfectAsync() { return PlayAsync(State::Perfect); }
    // On subscription: the body turns kinematic and the state plays from its start on layer 0. One frame after
    // the state reports its end the stream emits once and completes; it completes without a value if the animator
    // is sent back to "Idle" first. However it ends, the body becomes non-kinematic again (if it still exists).
    engine::rx::Observable<engine::rx::Unit> PlayAsync(State state);
    // Makes the body non-kinematic and plays "Idle" on layer 0 from its start.
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Looks at the animator at the end of each frame while it is on and switches it off once it rests in "Idle" (or
    // a played state has ended), so that a standing trail costs no animation work and no per-frame call at all.
    void WatchUntilRest();
    void CheckRest();

    engine::anim::Animator* _animator = nullptr;
    Domino* _domino = nullptr;
    int _playing = 0;
    engine::rx::Subscription _restWatch;
};

}  // namespace clackway
