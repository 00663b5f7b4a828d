/*
 * Forwards each call on a handle to the tween's state in its runner. Every access first checks
 * that the runner still exists, then looks the slot up by index and generation, so a handle whose
 * slot was reused cannot touch the newer tween.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenRunner.h"

namespace engine::tween {

// The raw pointer may be used only while the alive token holds. An empty handle has no token, so
// it also gives null.
TweenRunner* Tween::runner() const {
    return _runnerAlive.expired() ? nullptr : _runner;
}

// Takes effect at the next write, even midway: switching from Linear to InQuad at half a cycle
// moves progress from 0.5 to 0.25.
Tween& Tween::SetEase(Ease ease) {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (loops < -1) throw ArgumentOutOfRangeError("loops", "must be -1 (endless) or more");
    if (auto* r = runner()) {
        if (auto* s = r->Find(_index, _generation)) {
            s->loops = loops == 0 ? 1 : loops;
            s->loopType = loopType;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Written as a negation so that NaN is rejected too.
    if (!(seconds >= 0.0f)) throw ArgumentOutOfRangeError("delay", "must be zero or more seconds");
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation))
            if (!s->started) s->delay = seconds;
    return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->realtime = realtime;
    return *this;
}

Tween& Tween::SetLink(const Object& target) {
    if (auto* r = runner()) {
        if (auto* s = r->Find(_index, _generation)) {
            s->link = Weak<const Object>(&target);
            // Kept apart from the weak reference, which alone could not tell a dead target from
            // none.
            s->linked = true;
        }
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::Play() {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->playing = true;
    return *this;
}

// Elapsed time and remaining delay stay as they are, so Play resumes from the same point.
Tween& Tween::Pause() {
    if (auto* r = runner())
        if (auto* s = r->Find(_index, _generation)) s->playing = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* r = runner())
        if (r->Find(_index, _generation)) r->Kill(_index, complete);
}

bool Tween::IsActive() const {
    const auto* r = runner();
    return r && r->Find(_index, _generation);
}

bool Tween::IsPlaying() const {
    const auto* r = runner();
    const auto* s = r ? r->Find(_index, _generation) : nullptr;
    return s && s->playing;
}

WaitWhile Tween::WaitForCompletion() const {
    // Copies the handle, since the wait may outlast this object.
    return WaitWhile([tween = *this] { return tween.IsActive(); });
}

}  // namespace engine::tween
