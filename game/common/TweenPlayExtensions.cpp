#include "game/common/TweenPlayExtensions.h"

namespace clackway::TweenPlayExtensions {

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using engine::tween::Tween;

Observable<Tween> PlayAsync(Tween tween, bool complete) {
    return Observable<Tween>::Create([tween, complete](Observer<Tween> observer) {
        Tween playing = tween;
        playing.OnComplete([observer, tween] {
            observer.OnNext(tween);
            observer.OnCompleted();
        });
        playing.Play();
        return Subscription([tween, complete]() mutable {
            // A disposed stream says nothing more, even when the kill completes the tween.
            tween.OnComplete(nullptr);
            tween.Kill(complete);
        });
    });
}

}  // namespace clackway::TweenPlayExtensions
