/*
 * Counts a sequence's time frame by frame and tells observers when it ends. Play only resets the
 * clock and the flag; Update adds up frame time and calls Stop once the duration is reached. Both
 * a full run and an early end report through Stop, which is what PlayAsync waits for.
 */
#include "game/progression/chest_room/TimelinePlayer.h"

#include "engine/core/Time.h"
#include "engine/core/Weak.h"

namespace clackway {

void TimelinePlayer::Play() {
    _time = 0.0f;
    _playing = true;
}

void TimelinePlayer::Stop() {
    if (!_playing) return;
    // Cleared before observers are told, so one that calls Play in response starts a run that
    // stays playing.
    _playing = false;
    _stopped.OnNext(engine::rx::Unit{});
}

engine::rx::Observable<engine::rx::Unit> TimelinePlayer::PlayAsync() {
    engine::Weak<TimelinePlayer> self(this);
    return engine::rx::Observable<engine::rx::Unit>::Create([self](engine::rx::Observer<engine::rx::Unit> o) {
        TimelinePlayer* player = self.get();
        if (!player || player->isDestroyed()) {
            o.OnNext(engine::rx::Unit{});
            o.OnCompleted();
            return engine::rx::Subscription{};
        }
        // Subscribed before Play, because the Stop for an inactive object below fires at once and
        // would otherwise be missed.
        engine::rx::Subscription sub = player->StoppedAsObservable().First().Subscribe(
            [o](const engine::rx::Unit&) {
                o.OnNext(engine::rx::Unit{});
                o.OnCompleted();
            },
            [o] {
                // Stopped observers ignore this: only a destroyed player gets here first.
                o.OnNext(engine::rx::Unit{});
                o.OnCompleted();
            });
        player->Play();
        // A sequence on an inactive object never runs: it counts as stopped at once.
        if (!player->isActiveAndEnabled()) player->Stop();
        return sub;
    });
}

void TimelinePlayer::Update() {
    if (!_playing) return;
    _time += _unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (_time >= _duration) Stop();
}

}  // namespace clackway
