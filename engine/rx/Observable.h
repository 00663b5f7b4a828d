/*
 * Builds push streams out of one stored function that takes an observer. The Subscribe overloads
 * wrap their callbacks in an ObserverState, and SubscribeState hands that to the stored function
 * and ties the connection it returns to the state. An operator captures a copy of its source, and
 * on subscription connects to it with callbacks that transform values and pass them to the
 * downstream observer. A source may emit and complete before its Subscribe call returns, so
 * counters and shared state are set up before connecting, and isStopped is checked between
 * connections.
 */
#pragma once
// A stream of values: subscribing connects an observer and returns the Subscription that ends it. Copies are cheap
// and share the same subscribe function; every operator returns a new Observable and subscribes upstream only
// when it is itself subscribed. Keep the returned Subscription (or AddTo an owner): dropping it ends the connection.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Pair.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace engine::rx {

template <typename T>
class Observable;

namespace detail {
// Gives SelectMany the value type of the inner stream. Only the Observable form is defined, so a
// function that returns anything else, even a class derived from Observable, fails to compile
// there.
template <typename O>
struct ObservableValue;
template <typename U>
struct ObservableValue<Observable<U>> {
    using type = U;
};
}  // namespace detail

template <typename T>
class Observable {
public:
    using value_type = T;
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    // A stream that never emits nor completes.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe)
        : _subscribe(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

    // The function gets the observer and returns what ends the production (may be empty).
    static Observable Create(SubscribeFn subscribe) { return Observable(std::move(subscribe)); }

    static Observable Return(T value) {
        // Everything happens inside Subscribe, so the subscriber has its value and completion
        // before it gets a Subscription, and there is nothing left to end.
        return Create([value = std::move(value)](Observer<T> o) {
            o.OnNext(value);
            o.OnCompleted();
            return Subscription{};
        });
    }
    static Observable Empty() {
        return Create([](Observer<T> o) {
            o.OnCompleted();
            return Subscription{};
        });
    }
    static Observable Never() { return Observable{}; }
    static Observable Throw(std::exception_ptr error) {
        return Create([error](Observer<T> o) {
            o.OnError(error);
            return Subscription{};
        });
    }

    // Values of all sources as they come; completes when all have completed.
    static Observable Merge(std::vector<Observable> sources) {
        return Create([sources = std::move(sources)](Observer<T> o) -> Subscription {
            if (sources.empty()) {
                o.OnCompleted();
                return Subscription{};
            }
            struct State {
                CompositeSubscription subs;
                std::size_t remaining = 0;
            };
            auto state = std::make_shared<State>();
            // Set to the full count before the first Subscribe. If it grew with the loop, a first
            // source that completes at once would bring it to 0 and end the merged stream before
            // the others were connected.
            state->remaining = sources.size();
            for (const auto& source : sources) {
                // An error or a downstream Take may have ended the observer already, and the
                // remaining sources are then not started.
                if (o.isStopped()) break;
                state->subs.Add(source.Subscribe([o](const T& v) { o.OnNext(v); },
                                                 [o](std::exception_ptr e) { o.OnError(e); },
                                                 [o, state] {
                                                     if (--state->remaining == 0) o.OnCompleted();
                                                 }));
            }
            return Subscription([state] { state->subs.Dispose(); });
        });
    }
    template <typename... More>
    static Observable Merge(const Observable& first, const More&... more) {
        // The conversion to Observable lets subjects that derive from it be passed: only their
        // stream part is copied into the vector.
        return Merge(std::vector<Observable>{first, Observable(more)...});
    }

    // Emits once when every source has completed: the sources' last values in order (a Unit for Unit streams,
    // nothing at all for the value of a source that completed without one: it gets a default value).
    static auto WhenAll(std::vector<Observable> sources) {
        using Result = std::conditional_t<std::is_same_v<T, Unit>, Unit, std::vector<T>>;
        return Observable<Result>::Create([sources = std::move(sources)](Observer<Result> o) -> Subscription {
            struct State {
                CompositeSubscription subs;
                std::vector<std::optional<T>> values;
                std::size_t remaining = 0;
            };
            auto state = std::make_shared<State>();
            // One slot per source keeps the result in source order, whichever finishes first. A
            // slot is overwritten by each value, so it ends up with the last one.
            state->values.resize(sources.size());
            state->remaining = sources.size();
            auto finish = [o, state] {
                if constexpr (std::is_same_v<T, Unit>) {
                    o.OnNext(Unit{});
                } else {
                    std::vector<T> result;
                    result.reserve(state->values.size());
                    // With int sources where the first gives 1 and 2 and the second completes
                    // empty, the result is {2, 0}. T must be default constructible for this. The
                    // values are moved out, which is fine because remaining reaches 0 only once.
                    for (auto& v : state->values) result.push_back(v ? std::move(*v) : T{});
                    o.OnNext(result);
                }
                o.OnCompleted();
            };
            // With no sources, no completion callback would ever call finish, so it runs here and
            // emits a Unit or an empty vector.
            if (sources.empty()) {
                finish();
                return Subscription{};
            }
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (o.isStopped()) break;
                state->subs.Add(sources[i].Subscribe([state, i](const T& v) { state->values[i] = v; },
                                                     [o](std::exception_ptr e) { o.OnError(e); },
                                                     [state, finish] {
                                                         if (--state->remaining == 0) finish();
                                                     }));
            }
            return Subscription([state] { state->subs.Dispose(); });
        });
    }

    Subscription Subscribe(std::function<void(const T&)> onNext) const {
        return SubscribeImpl(std::move(onNext), nullptr, nullptr);
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return SubscribeImpl(std::move(onNext), nullptr, std::move(onCompleted));
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                           std::function<void()> onCompleted) const {
        return SubscribeImpl(std::move(onNext), std::move(onError), std::move(onCompleted));
    }
    // Forwards everything to another observer.
    Subscription Subscribe(const Observer<T>& observer) const {
        // Goes through callbacks of its own rather than sharing the observer's state, so ending
        // this link does not by itself complete the target observer. Concat and StartWith rely on
        // this form to pass their observer on.
        return SubscribeImpl([observer](const T& v) { observer.OnNext(v); },
                             [observer](std::exception_ptr e) { observer.OnError(e); },
                             [observer] { observer.OnCompleted(); });
    }

    template <typename Pred>
    Observable Where(Pred pred) const {
        auto src = *this;
        return Create([src, pred](Observer<T> o) {
            return src.Subscribe(
                [o, pred](const T& v) {
                    if (pred(v)) o.OnNext(v);
                },
                Forward(o), Complete(o));
        });
    }

    template <typename F>
    auto Select(F fn) const {
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        auto src = *this;
        return Observable<U>::Create([src, fn](Observer<U> o) {
            // The mutable lambda holds its own copy of fn, so a function object with state starts
            // fresh for each subscription. The error and completion helpers come from
            // Observable<U>, because the observer downstream takes U.
            return src.Subscribe([o, fn](const T& v) mutable { o.OnNext(fn(v)); }, Observable<U>::Forward(o),
                                 Observable<U>::Complete(o));
        });
    }

    // The first n values, then completes and ends the upstream connection.
    Observable Take(int n) const {
        auto src = *this;
        return Create([src, n](Observer<T> o) -> Subscription {
            if (n <= 0) {
                o.OnCompleted();
                return Subscription{};
            }
            // The state is built by hand instead of through Subscribe, since onNext has to end its
            // own link. It holds the state weakly, because a strong pointer would make the state
            // own itself through its callback.
            auto state = std::make_shared<detail::ObserverState<T>>();
            std::weak_ptr<detail::ObserverState<T>> self = state;
            state->onNext = [o, self, left = n](const T& v) mutable {
                // The count goes down before the value is passed on, so a source that emits again
                // from inside OnNext sees the new count. With Take(1), such a second value finds
                // left at 0 and is dropped.
                if (left <= 0) return;
                --left;
                o.OnNext(v);
                if (left > 0) return;
                o.OnCompleted();
                // Stops this link too, so a synchronous source (one still inside Subscribe) stops producing.
                if (auto s = self.lock()) s->Dispose();
            };
            state->onError = Forward(o);
            state->onCompleted = Complete(o);
            return src.SubscribeState(std::move(state));
        });
    }
    Observable First() const { return Take(1); }

    Observable Skip(int n) const {
        auto src = *this;
        return Create([src, n](Observer<T> o) {
            // The counter lives in the callback made for this subscription, so two subscribers of
            // the same stream each skip their own n values. Zero or a negative n skips nothing.
            return src.Subscribe(
                [o, left = n](const T& v) mutable {
                    if (left > 0) {
                        --left;
                        return;
                    }
                    o.OnNext(v);
                },
                Forward(o), Complete(o));
        });
    }

    // Values until `other` emits its first value, then completes.
    template <typename U>
    Observable TakeUntil(const Observable<U>& other) const {
        auto src = *this;
        return Create([src, other](Observer<T> o) -> Subscription {
            auto state = std::make_shared<detail::ObserverState<T>>();
            std::weak_ptr<detail::ObserverState<T>> self = state;
            state->onNext = [o](const T& v) { o.OnNext(v); };
            state->onError = Forward(o);
            state->onCompleted = Complete(o);
            auto subs = std::make_shared<CompositeSubscription>();
            // The stopping stream is connected first, so if it emits on subscribe the source is
            // never started. Its error is passed on, while its completion without a value is
            // ignored and the source goes on.
            subs->Add(other.Subscribe(
                [o, self](const U&) {
                    o.OnCompleted();
                    // Ends the link to the source as well, which would otherwise keep producing
                    // for an observer that has completed.
                    if (auto s = self.lock()) s->Dispose();
                },
                Forward(o), [] {}));
            if (!o.isStopped()) subs->Add(src.SubscribeState(std::move(state)));
            return Subscription([subs] { subs->Dispose(); });
        });
    }

    // Each value with the one before it (from the second value on).
    Observable<Pair<T>> Pairwise() const {
        auto src = *this;
        return Observable<Pair<T>>::Create([src](Observer<Pair<T>> o) {
            return src.Subscribe(
                [o, previous = std::optional<T>{}](const T& v) mutable {
                    // The values 1, 2, 3 give (1, 2) and (2, 3). A stream with a single value
                    // emits nothing but its completion.
                    if (previous) o.OnNext(Pair<T>{*previous, v});
                    previous = v;
                },
                Observable<Pair<T>>::Forward(o), Observable<Pair<T>>::Complete(o));
        });
    }

    // The running accumulation fn(acc, value), starting from seed, emitted after each value.
    template <typename A, typename F>
    Observable<A> Scan(A seed, F fn) const {
        auto src = *this;
        return Observable<A>::Create([src, seed, fn](Observer<A> o) {
            return src.Subscribe(
                [o, acc = seed, fn](const T& v) mutable {
                    // Adding up 1, 2, 3 from seed 0 emits 1, 3, 6. The seed itself is not emitted,
                    // and acc is copied from it on each subscription, so a new subscriber starts
                    // over.
                    acc = fn(acc, v);
                    o.OnNext(acc);
                },
                Observable<A>::Forward(o), Observable<A>::Complete(o));
        });
    }

    Observable DistinctUntilChanged() const {
        auto src = *this;
        return Create([src](Observer<T> o) {
            return src.Subscribe(
                [o, last = std::optional<T>{}](const T& v) mutable {
                    // Compares only with the value just before, so 1, 1, 2, 1 comes out as 1, 2,
                    // 1. The first value passes because last is still empty.
                    if (last && *last == v) return;
                    // Stored before it is passed on, so a value emitted from inside OnNext is
                    // compared with this one and not with the one before.
                    last = v;
                    o.OnNext(v);
                },
                Forward(o), Complete(o));
        });
    }

    template <typename F>
    Observable Do(F fn) const {
        auto src = *this;
        return Create([src, fn](Observer<T> o) {
            return src.Subscribe(
                [o, fn](const T& v) mutable {
                    // The side effect comes first, so its results are in place when the downstream
                    // observer sees the value. If fn throws, the value is not passed on.
                    fn(v);
                    o.OnNext(v);
                },
                Forward(o), Complete(o));
        });
    }

    template <typename F>
    Observable DoOnCompleted(F fn) const {
        auto src = *this;
        return Create([src, fn](Observer<T> o) {
            return src.Subscribe([o](const T& v) { o.OnNext(v); }, Forward(o),
                                 [o, fn]() mutable {
                                     // Runs ahead of the downstream completion, and only on
                                     // completion: an error goes through Forward and does not call
                                     // fn.
                                     fn();
                                     o.OnCompleted();
                                 });
        });
    }

    Observable<Unit> AsUnit() const {
        return Select([](const T&) { return Unit{}; });
    }

    // This stream's values, then (once it completed) those of `other`.
    Observable Concat(const Observable& other) const {
        auto src = *this;
        return Create([src, other](Observer<T> o) -> Subscription {
            // A single slot holds whichever connection is current, so the returned Subscription
            // ends the right one before and after the switch.
            auto current = std::make_shared<Subscription>();
            auto first = src.Subscribe([o](const T& v) { o.OnNext(v); }, Forward(o),
                                       [o, other, current] {
                                           // The observer may have been ended by the last value of
                                           // the first stream, and then the second is not started.
                                           if (!o.isStopped()) *current = other.Subscribe(o);
                                       });
            // If the first completed during its own subscription, `current` already holds the second.
            if (current->isDisposed()) *current = std::move(first);
            return Subscription([current] { current->Dispose(); });
        });
    }

    // Values of the inner streams fn(value) as they come; completes when this and every inner stream completed.
    template <typename F>
    auto SelectMany(F fn) const {
        using Inner = std::decay_t<std::invoke_result_t<F&, const T&>>;
        using U = typename detail::ObservableValue<Inner>::type;
        auto src = *this;
        return Observable<U>::Create([src, fn](Observer<U> o) -> Subscription {
            struct State {
                CompositeSubscription subs;
                int active = 1;  // the outer stream
            };
            auto state = std::make_shared<State>();
            auto done = [o, state] {
                // The outer stream and each inner one call this once on completion. For one outer
                // value active goes 1, 2, then down to 1 and 0, whichever of the two completes
                // first.
                if (--state->active == 0) o.OnCompleted();
            };
            state->subs.Add(src.Subscribe(
                [o, state, fn, done](const T& v) mutable {
                    Inner inner = fn(v);
                    // Counted before subscribing, because an inner stream may complete inside
                    // Subscribe. If the count were raised afterwards, it could fall to 0 while the
                    // outer stream is still going.
                    ++state->active;
                    state->subs.Add(inner.Subscribe([o](const U& u) { o.OnNext(u); }, Observable<U>::Forward(o), done));
                },
                Observable<U>::Forward(o), done));
            return Subscription([state] { state->subs.Dispose(); });
        });
    }

    Observable StartWith(T value) const {
        auto src = *this;
        return Create([src, value](Observer<T> o) -> Subscription {
            o.OnNext(value);
            // The first value may already be enough: with StartWith(v).Take(1) the observer is
            // stopped here, and the source is never subscribed.
            if (o.isStopped()) return Subscription{};
            return src.Subscribe(o);
        });
    }

    // Subscribes again each time this completes. A pass that completes at once without a value ends the repeat
    // (completes), instead of looping forever.
    Observable Repeat() const {
        auto src = *this;
        return Create([src](Observer<T> o) -> Subscription {
            auto state = std::make_shared<RepeatState>();
            RepeatLoop(src, o, state);
            return Subscription([state] { state->current.Dispose(); });
        });
    }

    // For operator code: forwards an error / the completion to another observer.
    static std::function<void(std::exception_ptr)> Forward(const Observer<T>& o) {
        return [o](std::exception_ptr e) { o.OnError(e); };
    }
    static std::function<void()> Complete(const Observer<T>& o) {
        return [o] { o.OnCompleted(); };
    }

private:
    // State of one Repeat subscription, shared by its passes. The flags describe the latest pass
    // and are reset before each Subscribe; current holds the connection of a pass that did not
    // complete at once.
    struct RepeatState {
        Subscription current;
        bool subscribing = false;
        bool completedDuringSubscribe = false;
        bool emitted = false;
    };

    // A loop instead of recursion: a synchronous source completes inside its own Subscribe.
    static void RepeatLoop(const Observable& src, const Observer<T>& o, const std::shared_ptr<RepeatState>& state) {
        // The callbacks hold the state weakly because the state owns the connection that owns
        // them. A strong pointer would close that ring and keep it alive.
        std::weak_ptr<RepeatState> weak = state;
        // Return(1).Repeat().Take(3) goes round three times: each pass emits 1 and completes
        // inside Subscribe, and the third value stops the observer, which ends the loop.
        while (!o.isStopped()) {
            state->subscribing = true;
            state->completedDuringSubscribe = false;
            state->emitted = false;
            Subscription sub = src.Subscribe(
                [o, weak](const T& v) {
                    if (auto st = weak.lock()) st->emitted = true;
                    o.OnNext(v);
                },
                Forward(o),
                [src, o, weak] {
                    auto st = weak.lock();
                    if (!st) return;
                    // Still inside Subscribe, the callback only leaves a note and the loop starts
                    // the next pass, so the stack does not grow. Later on no loop is running, so
                    // the callback starts one.
                    if (st->subscribing) {
                        st->completedDuringSubscribe = true;
                    } else {
                        RepeatLoop(src, o, st);
                    }
                });
            state->subscribing = false;
            if (!state->completedDuringSubscribe) {
                // The pass is still going, so its connection is kept for disposal and the loop
                // ends. Its completion callback will take up the repeat and put a new connection
                // here.
                state->current = std::move(sub);
                return;
            }
            if (!state->emitted) {
                o.OnCompleted();
                return;
            }
        }
    }

    // The overloads above end up here. The new state belongs to this subscription alone, so ending
    // one subscriber does not touch the others of the same stream.
    Subscription SubscribeImpl(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                               std::function<void()> onCompleted) const {
        auto state = std::make_shared<detail::ObserverState<T>>();
        state->onNext = std::move(onNext);
        state->onError = std::move(onError);
        state->onCompleted = std::move(onCompleted);
        return SubscribeState(std::move(state));
    }

    Subscription SubscribeState(std::shared_ptr<detail::ObserverState<T>> state) const {
        // A default-constructed stream has no function to call. The subscription still holds the
        // state, so it can be disposed like any other.
        if (!_subscribe) return Subscription([state] { state->Dispose(); });
        Subscription inner = (*_subscribe)(Observer<T>(state));
        // upstream is not set until the function returns, so a state that stopped before then
        // could not end the connection itself.
        if (state->stopped) {
            // Finished (or was disposed) while subscribing: nothing left to hold.
            inner.Dispose();
            return Subscription{};
        }
        state->upstream = std::move(inner);
        // Points into the state, which the lambda passed beside it keeps alive, and lets the
        // subscription see a stream that ended by itself.
        const bool* ended = &state->stopped;
        return Subscription([state] { state->Dispose(); }, ended);
    }

    std::shared_ptr<const SubscribeFn> _subscribe;
};

}  // namespace engine::rx
