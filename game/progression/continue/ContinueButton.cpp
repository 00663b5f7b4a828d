/*
 * Runs the offer's countdown and passes the advert calls on to the wrapped button. Each
 * subscription to CountdownAsync starts its own coroutine, which lowers the shared time fraction
 * every frame through setTimeScale, and that also redraws the ring. The settings must be in place
 * before subscribing, as the limit is read once when the coroutine starts.
 */
#include "game/progression/continue/ContinueButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {

void ContinueButton::Inject(engine::di::Container& container) {
    _continueSettings = container.Resolve<ContinueSettings>();
}

void ContinueButton::setTimeScale(float value) {
    // NaN is caught first because clamp would let it through, and the countdown's test for 0 would
    // then never be true.
    _timeScale = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    _frameMask.setFillAmount(_timeScale);
}

const engine::rx::ReadOnlyReactiveProperty<bool>& ContinueButton::IsLoadedAd() const {
    return _button.IsLoaded();
}

engine::rx::Observable<engine::rx::Unit> ContinueButton::OnClickAsObservable() const {
    return _button.OnClickAsObservable();
}

engine::rx::Observable<bool> ContinueButton::ShowAdAsync() const {
    return _button.ShowAdAsync();
}

engine::rx::Observable<engine::rx::Unit> ContinueButton::CountdownAsync() {
    engine::Weak<ContinueButton> self(this);
    return engine::rx::Observable<engine::rx::Unit>::Create([self](engine::rx::Observer<engine::rx::Unit> observer) {
        ContinueButton* button = self.get();
        if (!button) return engine::rx::Subscription{};
        const engine::RoutineHandle handle = button->StartRoutine(button->CountdownCoroutine(observer));
        // Disposal reaches the button through the weak reference, so it does nothing if the button
        // has already gone.
        return engine::rx::Subscription([self, handle] {
            if (ContinueButton* live = self.get()) live->StopRoutine(handle);
        });
    });
}

engine::Routine ContinueButton::CountdownCoroutine(engine::rx::Observer<engine::rx::Unit> observer) {
    const float limit = _continueSettings.limitTimeSec();
    float timeLeft = limit;
    setTimeScale(1.0f);
    for (;;) {
        // Frames are counted whatever the game's time scale: the offer runs while the game is frozen.
        co_await engine::NextFrame{};
        timeLeft -= engine::Time::unscaledDeltaTime();
        // A non-positive length is over at the first frame.
        setTimeScale(limit > 0.0f ? timeLeft / limit : 0.0f);
        if (_timeScale <= 0.0f) break;
    }
    observer.OnNext(engine::rx::Unit{});
    observer.OnCompleted();
}

}  // namespace clackway
