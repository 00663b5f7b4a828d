#pragma once
// A tween as a stream: it plays when subscribed, emits itself once and completes when the tween completes, and
// is killed when the subscription is disposed first.
#include "engine/rx/Observable.h"
#include "engine/tween/Tween.h"

namespace clackway::TweenPlayExtensions {

// On subscription sets the tween's completion callback (replacing any earlier one) and plays it. Disposing kills
// the tween, first bringing it to its end state when complete is true (the stream then emits nothing).
engine::rx::Observable<engine::tween::Tween> PlayAsync(engine::tween::Tween tween, bool complete = false);

}  // namespace clackway::TweenPlayExtensions
