#pragma once
// A played sequence of a fixed length (a chest opening or shaking, the prize dialog appearing, the key alert):
// Play() starts it from the beginning, and it reports when it has stopped, having run its length or been stopped.
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace clackway {

class TimelinePlayer final : public engine::Component {
public:
    TimelinePlayer() = default;

    // Seconds from start to end; negative counts as 0 (it then stops at the next frame).
    float duration() const noexcept { return _duration; }
    void setDuration(float seconds) noexcept { _duration = seconds > 0.0f ? seconds : 0.0f; }
    // Advanced with real time instead of game time.
    bool unscaledTime() const noexcept { return _unscaledTime; }
    void setUnscaledTime(bool value) noexcept { _unscaledTime = value; }

    // Starts from the beginning (a playing sequence restarts without reporting a stop).
    void Play();
    // Stops where it is and reports the stop; nothing when it is not playing.
    void Stop();
    bool isPlaying() const noexcept { return _playing; }
    // Seconds played since the last Play().
    float time() const noexcept { return _time; }

    // One Unit each time it stops.
    engine::rx::Observable<engine::rx::Unit> StoppedAsObservable() const { return _stopped.AsObservable(); }
    // Plays and emits once when this run has stopped (or the player was destroyed, so nobody waits for ever).
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> PlayAsync();

    void Update() override;
    void OnDestroy() override { _stopped.OnCompleted(); }

private:
    engine::rx::Subject<engine::rx::Unit> _stopped;
    float _duration = 0.0f;
    float _time = 0.0f;
    bool _playing = false;
    bool _unscaledTime = false;
};

}  // namespace clackway
