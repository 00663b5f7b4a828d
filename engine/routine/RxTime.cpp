/*
 * Turns scheduler routines and end-of-frame hooks into streams. Subscribing to a timed stream
 * starts a small coroutine that holds a copy of the observer, sleeps on the engine's clock and
 * pushes values as it wakes; disposing stops that coroutine by its handle. The engine is looked up
 * on subscription, so a stream can be built before one runs, but subscribing without one throws.
 */
#include "engine/routine/RxTime.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/routine/Waits.h"

namespace engine::rx {

namespace {

Engine& Running() {
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("time streams need a running Engine");
    return *engine;
}

// Runs a routine owned by nobody; disposing the subscription stops it.
Subscription StartUnowned(Routine routine) {
    Engine& engine = Running();
    const RoutineHandle handle = engine.routines().Start(std::move(routine));
    return Subscription([handle] {
        // Looked up again because the engine may be gone by now. If another has taken its place,
        // the handle's id matches nothing there.
        if (Engine* e = Engine::Current()) e->routines().Stop(handle);
    });
}

double Now(bool realtime) {
    const FrameClock& clock = Running().clock();
    return realtime ? clock.unscaledTime : clock.time;
}

// Parameters are taken by value, as the coroutine frame outlives the call that made it.
Routine TimerRoutine(float seconds, bool realtime, Observer<Unit> observer) {
    if (realtime) {
        co_await WaitForSecondsRealtime(seconds);
    } else {
        co_await WaitForSeconds(seconds);
    }
    observer.OnNext(Unit{});
    observer.OnCompleted();
}

// Ticks on absolute deadlines (start + k * period) so that frame granularity never accumulates as drift.
Routine PeriodRoutine(float period, bool realtime, std::function<bool()> tick) {
    constexpr double tolerance = 1e-5;
    double next = Now(realtime) + period;
    for (;;) {
        co_await NextFrame();
        const double now = Now(realtime);
        // With a zero period the loop below would never move next forward and would not end, so
        // this case ticks once per frame instead.
        if (period <= 0.0f) {
            if (!tick()) co_return;
            continue;
        }
        // A long frame is caught up tick by tick: with start 0, period 0.25 and a first frame at
        // 0.8, next goes from 0.25 over 0.5 and 0.75 to 1.0, which makes three ticks.
        while (now + tolerance >= next) {
            next += period;
            if (!tick()) co_return;
        }
    }
}

Routine EveryUpdateRoutine(Observer<std::int64_t> observer) {
    for (std::int64_t i = 0; !observer.isStopped(); ++i) {
        co_await NextFrame();
        observer.OnNext(i);
    }
}

Routine RunAndNotify(std::function<Routine()> factory, Observer<Unit> observer) {
    std::exception_ptr error;
    try {
        co_await factory();
    } catch (...) {
        error = std::current_exception();
    }
    // Reported outside the try, so an exception thrown by the observer itself is not sent back to
    // it as the routine's error.
    if (error) {
        observer.OnError(error);
        co_return;
    }
    observer.OnNext(Unit{});
    observer.OnCompleted();
}

}  // namespace

Observable<Unit> Timer(float seconds, bool realtime) {
    return Observable<Unit>::Create([seconds, realtime](Observer<Unit> observer) {
        return StartUnowned(TimerRoutine(seconds, realtime, observer));
    });
}

Observable<std::int64_t> Interval(float periodSeconds, bool realtime) {
    return Observable<std::int64_t>::Create([periodSeconds, realtime](Observer<std::int64_t> observer) {
        // Shared because the lambda's call operator is const and cannot change a plain captured
        // counter. Each subscription counts from 0.
        auto count = std::make_shared<std::int64_t>(0);
        return StartUnowned(PeriodRoutine(periodSeconds, realtime, [observer, count] {
            observer.OnNext((*count)++);
            return !observer.isStopped();
        }));
    });
}

Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>::Create(
        [](Observer<std::int64_t> observer) { return StartUnowned(EveryUpdateRoutine(observer)); });
}

Observable<Unit> FromRoutine(std::function<Routine()> factory) {
    return Observable<Unit>::Create(
        [factory](Observer<Unit> observer) { return StartUnowned(RunAndNotify(factory, observer)); });
}

namespace detail {

Subscription OnEachEndOfFrame(std::function<void()> fn) {
    Engine& engine = Running();
    const int id = engine.AddEndOfFrameHook(std::move(fn));
    return Subscription([id] {
        if (Engine* e = Engine::Current()) e->RemoveEndOfFrameHook(id);
    });
}

Subscription OnEachPeriod(float periodSeconds, std::function<void()> fn) {
    return StartUnowned(PeriodRoutine(periodSeconds, false, [fn = std::move(fn)] {
        fn();
        return true;
    }));
}

}  // namespace detail

}  // namespace engine::rx
