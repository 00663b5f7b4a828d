#include "game/player/DominoPutAnimator.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RxTime.h"
#include "game/player/Domino.h"

namespace clackway {
namespace {

constexpr std::string_view IDLE = "Idle";

// Whether layer 0 has played its current state through (an animator on an inactive object counts as ended).
bool IsEnd(const engine::anim::Animator& animator) {
    if (!animator.gameObject().activeInHierarchy()) return true;
    return animator.GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}

bool IsIdle(const engine::anim::Animator& animator) {
    return animator.GetCurrentAnimatorStateInfo(0).IsName(IDLE);
}

}  // namespace

std::string_view DominoPutAnimator::StateName(State state) {
    switch (state) {
        case State::Idle:
            return IDLE;
        case State::Normal:
            return "Normal";
        case State::Perfect:
            return "Perfect";
    }
    return IDLE;
}

engine::rx::Observable<engine::rx::Unit> DominoPutAnimator::PlayAsync(State state) {
    using engine::rx::Observer;
    using engine::rx::Subscription;
    using engine::rx::Unit;
    engine::Weak<DominoPutAnimator> self(this);
    return engine::rx::Observable<Unit>::Create([self, state](Observer<Unit> observer) -> Subscription {
        DominoPutAnimator* animator = self.get();
        if (!animator || !animator->_domino || !animator->_animator) {
            observer.OnCompleted();
            return Subscription{};
        }
        engine::Weak<engine::physics::Rigidbody> body(&animator->_domino->rigidbody());
        engine::Weak<engine::anim::Animator> anim(animator->_animator);
        body->setIsKinematic(true);
        anim->setEnabled(true);
        anim->Play(StateName(state), 0, 0.0f);
        ++animator->_playing;

        struct Run {
            bool ended = false;
            bool restored = false;
            Subscription ticks;
        };
        auto run = std::make_shared<Run>();
        auto restore = [run, body, self] {
            if (run->restored) return;
            run->restored = true;
            if (auto* b = body.get(); b && !b->isDestroyed()) b->setIsKinematic(false);
            if (DominoPutAnimator* owner = self.get()) {
                --owner->_playing;
                owner->WatchUntilRest();
            }
        };
        // EveryUpdate starts on the next frame: the state's end is first looked at one frame after it started.
        run->ticks = engine::rx::EveryUpdate().Subscribe([run, anim, observer, restore](const std::int64_t&) {
            engine::anim::Animator* a = anim.get();
            if (run->ended || !a) {
                run->ticks.Dispose();
                restore();
                if (a) observer.OnNext(Unit{});
                observer.OnCompleted();
                return;
            }
            if (IsIdle(*a)) {
                run->ticks.Dispose();
                restore();
                observer.OnCompleted();
                return;
            }
            run->ended = IsEnd(*a);
        });
        return Subscription([run, restore] {
            run->ticks.Dispose();
            restore();
        });
    });
}

void DominoPutAnimator::Stop() {
    if (_domino) _domino->rigidbody().setIsKinematic(false);
    if (!_animator) return;
    // Enabled until its "Idle" pose has been applied; Update switches it off again.
    _animator->setEnabled(true);
    _animator->Play(IDLE, 0, 0.0f);
    WatchUntilRest();
}

void DominoPutAnimator::OnEnable() {
    WatchUntilRest();
}

void DominoPutAnimator::OnDisable() {
    _restWatch.Dispose();
}

void DominoPutAnimator::WatchUntilRest() {
    if (!_animator || !_animator->enabled() || !isActiveAndEnabled()) return;
    if (!_restWatch.isDisposed()) return;
    // At the end of the frame: by then an animator that started this frame has been through each per-frame hook
    // once, so switched off it leaves the frame loop's lists instead of being looked at every frame.
    _restWatch = engine::rx::detail::OnEachEndOfFrame([this] { CheckRest(); });
}

void DominoPutAnimator::CheckRest() {
    if (_playing > 0) return;
    if (!_animator || !_animator->enabled()) {
        _restWatch.Dispose();
        return;
    }
    const auto info = _animator->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(IDLE) && info.normalizedTime < 1.0f) return;
    _animator->setEnabled(false);
    _restWatch.Dispose();
}

}  // namespace clackway
