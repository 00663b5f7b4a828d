#pragma once
// A read-only view of a ReactiveProperty: its current value, and a stream that gives the current value on
// subscribe and every change after. Copies are views of the same property.
#include <memory>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine::rx {

template <typename T>
class ReactiveProperty;

namespace detail {
template <typename T>
struct PropertyCore {
    explicit PropertyCore(T v) : value(std::move(v)) {}
    T value;
    unsigned version = 0;
    ObserverList<T> observers;
};
}  // namespace detail

template <typename T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    const T& value() const { return _core->value; }
    Observable<T> AsObservable() const { return *this; }
    bool hasObservers() const { return _core->observers.HasLive(); }

protected:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core)
        : Observable<T>(MakeSubscribe(core)), _core(std::move(core)) {}

    std::shared_ptr<detail::PropertyCore<T>> _core;

private:
    friend class ReactiveProperty<T>;

    static typename Observable<T>::SubscribeFn MakeSubscribe(const std::shared_ptr<detail::PropertyCore<T>>& core) {
        std::weak_ptr<detail::PropertyCore<T>> weak = core;
        return [weak](Observer<T> o) -> Subscription {
            auto c = weak.lock();
            if (!c) return Subscription{};
            o.OnNext(c->value);
            if (o.isStopped()) return Subscription{};
            c->observers.Add(o);
            return Subscription([weak, id = o.id()] {
                if (auto c2 = weak.lock()) c2->observers.Remove(id);
            });
        };
    }
};

}  // namespace engine::rx
