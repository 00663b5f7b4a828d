#pragma once
// The receiving end of a stream: a cheap copyable handle to one subscriber's callbacks. After completion, an error
// or disposal it ignores everything, so a stream may call it without knowing whether the subscriber is still there.
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Subscription.h"

namespace engine::rx {

namespace detail {

template <typename T>
struct ObserverState {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
    // What this subscriber is connected to; ended when the subscriber stops.
    Subscription upstream;
    bool stopped = false;

    void Next(const T& value) {
        if (!stopped && onNext) onNext(value);
    }
    void Error(std::exception_ptr error) {
        if (stopped) return;
        stopped = true;
        Subscription up = std::move(upstream);
        up.Dispose();
        // A stream error nobody handles is a program error: surface it instead of losing it.
        if (!onError) std::rethrow_exception(error);
        onError(error);
    }
    void Completed() {
        if (stopped) return;
        stopped = true;
        if (onCompleted) onCompleted();
        Subscription up = std::move(upstream);
        up.Dispose();
    }
    // Callbacks are kept (not destroyed) so that a callback may dispose its own subscription while it runs.
    void Dispose() {
        stopped = true;
        Subscription up = std::move(upstream);
        up.Dispose();
    }
};

}  // namespace detail

template <typename T>
class Observer {
public:
    // A null observer: stopped, ignores everything.
    Observer() = default;
    explicit Observer(std::shared_ptr<detail::ObserverState<T>> state) : _state(std::move(state)) {}
    Observer(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
             std::function<void()> onCompleted)
        : _state(std::make_shared<detail::ObserverState<T>>()) {
        _state->onNext = std::move(onNext);
        _state->onError = std::move(onError);
        _state->onCompleted = std::move(onCompleted);
    }

    // Each call keeps the subscriber alive while it runs, whatever the callback disposes.
    void OnNext(const T& value) const {
        if (auto state = _state) state->Next(value);
    }
    void OnError(std::exception_ptr error) const {
        if (auto state = _state) state->Error(std::move(error));
    }
    void OnCompleted() const {
        if (auto state = _state) state->Completed();
    }

    // True once completed, failed or disposed: a producer can stop early.
    bool isStopped() const noexcept { return !_state || _state->stopped; }
    // Identity of the subscriber, for removal from observer lists.
    const void* id() const noexcept { return _state.get(); }

private:
    std::shared_ptr<detail::ObserverState<T>> _state;
};

}  // namespace engine::rx
