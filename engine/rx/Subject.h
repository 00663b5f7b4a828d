#pragma once
// A stream the owner pushes values into; every current subscriber gets each value. After completion or an error,
// later subscribers get that ending at once. Destroying the subject drops its subscribers without notifying them.
#include <exception>
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine::rx {

template <typename T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(std::make_shared<Core>()) {}
    ~Subject() {
        if (_core) _core->observers.Clear();
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&& other) noexcept {
        if (this != &other) {
            if (_core) _core->observers.Clear();
            Observable<T>::operator=(std::move(other));
            _core = std::move(other._core);
        }
        return *this;
    }

    void OnNext(const T& value) {
        auto core = _core;  // a subscriber may destroy this subject
        if (!core || core->stopped) return;
        core->observers.ForEach([&value](const Observer<T>& o) { o.OnNext(value); });
    }
    void OnError(std::exception_ptr error) { detail::FailCore(_core, error); }
    void OnCompleted() {
        auto core = _core;
        if (!core || core->stopped) return;
        core->stopped = true;
        core->observers.ForEach([](const Observer<T>& o) { o.OnCompleted(); });
        core->observers.Clear();
    }

    // The stream alone, without the means to push into it.
    Observable<T> AsObservable() const { return *this; }
    bool hasObservers() const { return _core && _core->observers.HasLive(); }

private:
    struct Core {
        detail::ObserverList<T> observers;
        bool stopped = false;
        std::exception_ptr error;
    };

    explicit Subject(std::shared_ptr<Core> core) : Observable<T>(MakeSubscribe(core)), _core(std::move(core)) {}

    static typename Observable<T>::SubscribeFn MakeSubscribe(const std::shared_ptr<Core>& core) {
        std::weak_ptr<Core> weak = core;
        return [weak](Observer<T> o) -> Subscription {
            return detail::SubscribeToCore(weak, o, [](const Core& c, const Observer<T>& late) {
                if (c.error) {
                    late.OnError(c.error);
                } else {
                    late.OnCompleted();
                }
            });
        };
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine::rx
