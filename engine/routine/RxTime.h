#pragma once
// Streams driven by the frame loop of the running Engine: timers, intervals, per-frame ticks, per-frame batches,
// sampling, and a bridge that runs a routine as a stream. Disposing a subscription stops what drives it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine::rx {

// Emits once after the given seconds of game time (or real time when realtime), then completes.
Observable<Unit> Timer(float seconds, bool realtime = false);
// Emits 0, 1, 2, ... every period seconds of game time (or real time); never completes.
Observable<std::int64_t> Interval(float periodSeconds, bool realtime = false);
// Emits 0, 1, 2, ... once per frame after Update, from the frame after subscription on.
Observable<std::int64_t> EveryUpdate();
// Runs the routine made by factory on each subscription; emits one Unit when it ends, then completes
// (a failing routine reports its error). Disposing stops the routine.
Observable<Unit> FromRoutine(std::function<Routine()> factory);

namespace detail {
// Calls fn at every end of frame until the returned subscription is disposed.
Subscription OnEachEndOfFrame(std::function<void()> fn);
// Calls fn every period seconds of game time until disposed.
Subscription OnEachPeriod(float periodSeconds, std::function<void()> fn);
}  // namespace detail

// Collects the source's values of a frame and emits them together at the end of that frame (frames without
// values emit nothing). The emitted vector is reused: copy it to keep it.
template <typename T>
Observable<std::vector<T>> BatchFrame(Observable<T> source) {
    return Observable<std::vector<T>>::Create([source](Observer<std::vector<T>> observer) {
        auto buffer = std::make_shared<std::vector<T>>();
        Subscription flush = detail::OnEachEndOfFrame([buffer, observer] {
            if (buffer->empty()) return;
            observer.OnNext(*buffer);
            buffer->clear();
        });
        Subscription upstream = source.Subscribe([buffer](const T& v) { buffer->push_back(v); },
                                                 [observer](std::exception_ptr e) { observer.OnError(e); },
                                                 [observer, buffer] {
                                                     if (!buffer->empty()) observer.OnNext(*buffer);
                                                     observer.OnCompleted();
                                                 });
        auto parts = std::make_shared<std::pair<Subscription, Subscription>>(std::move(flush), std::move(upstream));
        return Subscription([parts] {
            parts->second.Dispose();
            parts->first.Dispose();
        });
    });
}

// Every period seconds of game time, emits the latest value the source gave since the last emission (if any).
template <typename T>
Observable<T> Sample(Observable<T> source, float periodSeconds) {
    return Observable<T>::Create([source, periodSeconds](Observer<T> observer) {
        auto latest = std::make_shared<std::optional<T>>();
        Subscription tick = detail::OnEachPeriod(periodSeconds, [latest, observer] {
            if (!latest->has_value()) return;
            T value = std::move(**latest);
            latest->reset();
            observer.OnNext(value);
        });
        Subscription upstream = source.Subscribe([latest](const T& v) { *latest = v; },
                                                 [observer](std::exception_ptr e) { observer.OnError(e); },
                                                 [observer] { observer.OnCompleted(); });
        auto parts = std::make_shared<std::pair<Subscription, Subscription>>(std::move(tick), std::move(upstream));
        return Subscription([parts] {
            parts->second.Dispose();
            parts->first.Dispose();
        });
    });
}

}  // namespace engine::rx
