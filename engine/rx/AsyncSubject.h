/*
 * Keeps the outcome in a shared Core and replays it through Finish, which serves both the
 * observers waiting at completion and those that come later. Subscribing reaches the Core through
 * a weak pointer, so copies of the stream do not keep the subject's state alive.
 */
#pragma once
// The result of an operation that finishes once (the game's "...Async" operations): remembers the last value and
// delivers it, then completion, to everyone subscribed, also to those who subscribe after it finished.
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine::rx {

template <typename T>
class AsyncSubject : public Observable<T> {
public:
    AsyncSubject() : AsyncSubject(std::make_shared<Core>()) {}
    ~AsyncSubject() {
        if (_core) _core->observers.Clear();
    }
    AsyncSubject(const AsyncSubject&) = delete;
    AsyncSubject& operator=(const AsyncSubject&) = delete;
    AsyncSubject(AsyncSubject&&) noexcept = default;

    // Remembers the value; delivered on completion.
    void OnNext(const T& value) {
        // A later value replaces the earlier one: OnNext(1), OnNext(2), OnCompleted delivers only
        // 2. A moved-from subject has no core and ignores the call.
        if (_core && !_core->stopped) _core->value = value;
    }
    void OnError(std::exception_ptr error) { detail::FailCore(_core, error); }
    void OnCompleted() {
        // The local copy keeps the core alive if an observer destroys the subject. stopped is set
        // before the calls, so completing again from a callback does nothing.
        auto core = _core;
        if (!core || core->stopped) return;
        core->stopped = true;
        core->observers.ForEach([&core](const Observer<T>& o) { Finish(*core, o); });
        core->observers.Clear();
    }
    // OnNext(value) then OnCompleted().
    void SetResult(const T& value) {
        OnNext(value);
        OnCompleted();
    }

    bool isCompleted() const { return _core && _core->stopped; }
    Observable<T> AsObservable() const { return *this; }
    bool hasObservers() const { return _core && _core->observers.HasLive(); }

private:
    struct Core {
        detail::ObserverList<T> observers;
        std::optional<T> value;
        bool stopped = false;
        std::exception_ptr error;
    };

    static void Finish(const Core& core, const Observer<T>& o) {
        // An error wins over a remembered value, which is then not delivered.
        if (core.error) {
            o.OnError(core.error);
            return;
        }
        if (core.value) o.OnNext(*core.value);
        o.OnCompleted();
    }

    // The base is initialized before _core, so MakeSubscribe sees the pointer before it is moved
    // from.
    explicit AsyncSubject(std::shared_ptr<Core> core) : Observable<T>(MakeSubscribe(core)), _core(std::move(core)) {}

    static typename Observable<T>::SubscribeFn MakeSubscribe(const std::shared_ptr<Core>& core) {
        std::weak_ptr<Core> weak = core;
        return [weak](Observer<T> o) -> Subscription {
            return detail::SubscribeToCore(weak, o, [](const Core& c, const Observer<T>& late) { Finish(c, late); });
        };
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine::rx
