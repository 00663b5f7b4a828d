#pragma once
// What a routine can co_await besides another routine. Every wait but Await lasts at least until the next resume
// pass (a frame, or the end of this frame); each names its clock: game (scaled) time or real time.
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/rx/Observable.h"

namespace engine {

// Waits the given seconds of scaled game time (frozen while the time scale is 0).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::ScaledTime, _seconds);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// Waits the given seconds of real (unscaled) time.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::RealTime, _seconds);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// Waits until the next frame's resume pass (after that frame's Update).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Waits until the end of this frame (after drawing); from the end of a frame, the end of the next.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per frame from the next frame on.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::Until, 0.0, &_predicate);
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> _predicate;
};

// Waits while the predicate holds, checked once per frame from the next frame on.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(h.promise().record, h, detail::WaitKind::While, 0.0, &_predicate);
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> _predicate;
};

// Waits for the first value of a stream and yields it: at once if the stream emits on subscribe, else at the
// first resume pass after the value came. A stream that fails rethrows its error; one that completes empty
// throws InvalidOperationError.
template <typename T>
class AwaitObservable {
public:
    explicit AwaitObservable(rx::Observable<T> source) : _source(std::move(source)) {}
    AwaitObservable(AwaitObservable&&) = default;

    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) {
        _record = h.promise().record;
        _subscription = _source.Subscribe([this](const T& v) { Arrive(v); },
                                          [this](std::exception_ptr e) {
                                              _error = std::move(e);
                                              Settle();
                                          },
                                          [this] { Settle(); });
        if (_settled) {
            _subscription.Dispose();
            return false;
        }
        _waiting = true;
        detail::Suspend(_record, h, detail::WaitKind::Signal);
        return true;
    }
    T await_resume() {
        _subscription.Dispose();
        if (_error) std::rethrow_exception(_error);
        if (!_value) throw InvalidOperationError("the awaited stream completed without a value");
        return std::move(*_value);
    }

private:
    void Arrive(const T& v) {
        if (_settled) return;
        _value.emplace(v);
        Settle();
    }
    void Settle() {
        if (_settled) return;
        _settled = true;
        if (_waiting) detail::Signal(_record);
    }

    rx::Observable<T> _source;
    detail::RoutineRecord* _record = nullptr;
    rx::Subscription _subscription;
    std::optional<T> _value;
    std::exception_ptr _error;
    bool _settled = false;
    bool _waiting = false;
};

// co_await Await(stream): the stream's first value.
template <typename T>
AwaitObservable<T> Await(rx::Observable<T> source) {
    return AwaitObservable<T>(std::move(source));
}

}  // namespace engine
