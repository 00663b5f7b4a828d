#pragma once
// Typed event bus: signal types are declared once, then fired to every handler and stream subscriber of exactly
// that type, synchronously and in subscription order. A handler that throws is logged with the signal's type and
// the handler, and the others still hear the signal. Usually bound as one instance in the project container.
#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "engine/di/SignalChannel.h"
#include "engine/di/TypeId.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"

namespace engine::di {

class SignalBus {
public:
    SignalBus() = default;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // Makes T known to the bus; declaring it again changes nothing.
    template <typename T>
    void DeclareSignal() {
        const TypeId id = TypeIdOf<T>();
        if (_channels.count(id) == 0) _channels.emplace(id, std::make_shared<SignalChannel<T>>(TypeName<T>()));
    }

    template <typename T>
    bool IsDeclared() const {
        return _channels.count(TypeIdOf<T>()) != 0;
    }

    // Hands the signal to every handler of exactly T before returning; a signal without handlers does nothing.
    // Never throws for a failing handler: that is logged and delivery goes on.
    template <typename T>
    void Fire(const T& signal) {
        // Held for the delivery: a handler may destroy the bus.
        std::shared_ptr<SignalChannel<T>> channel = ChannelOf<T>("fire");
        channel->Fire(signal);
    }

    // Calls handler(const T&) for every T fired until the subscription ends.
    template <typename T, typename Fn>
    requires std::invocable<Fn&, const T&> rx::Subscription Subscribe(Fn handler) {
        return Connect<T>(ChannelOf<T>("subscribe to"), std::function<void(const T&)>(std::move(handler)),
                          TypeName<Fn>());
    }

    // Emits every T fired after each subscription to it.
    template <typename T>
    rx::Observable<T> GetStream() {
        std::weak_ptr<SignalChannel<T>> weak = ChannelOf<T>("stream");
        return rx::Observable<T>::Create([weak](rx::Observer<T> observer) -> rx::Subscription {
            auto channel = weak.lock();
            if (!channel) return rx::Subscription{};
            return Connect<T>(
                channel, [observer](const T& signal) { observer.OnNext(signal); }, "a stream subscriber");
        });
    }

    // Live handlers and stream subscribers of T (0 when T is not declared).
    template <typename T>
    std::size_t handlerCount() const {
        auto it = _channels.find(TypeIdOf<T>());
        return it == _channels.end() ? 0 : static_cast<const SignalChannel<T>&>(*it->second).handlerCount();
    }

private:
    template <typename T>
    std::shared_ptr<SignalChannel<T>> ChannelOf(const char* action) const {
        auto it = _channels.find(TypeIdOf<T>());
        if (it == _channels.end()) {
            throw InvalidOperationError(std::string("Cannot ") + action + " signal '" + std::string(TypeName<T>()) +
                                        "': it has not been declared on the signal bus");
        }
        return std::static_pointer_cast<SignalChannel<T>>(it->second);
    }

    template <typename T>
    static rx::Subscription Connect(const std::shared_ptr<SignalChannel<T>>& channel,
                                    std::function<void(const T&)> handler, std::string_view handlerName) {
        const std::uint64_t id = channel->Add(std::move(handler), handlerName);
        // Weak: the subscription may outlive the bus.
        return rx::Subscription([weak = std::weak_ptr<SignalChannel<T>>(channel), id] {
            if (auto c = weak.lock()) c->Remove(id);
        });
    }

    std::unordered_map<TypeId, std::shared_ptr<SignalChannelBase>> _channels;
};

template <typename TSignal, typename Fn>
requires std::invocable<Fn&, const TSignal&>
void Container::BindSignal(Fn handler) {
    Own(Resolve<SignalBus>().Subscribe<TSignal>(std::move(handler)));
}

template <typename TSignal, typename Arg, typename Fn>
requires std::invocable<Fn&, const TSignal&, Arg&>
void Container::BindSignal(Fn handler) {
    // `this` is safe to keep: the handler ends with this container.
    Own(Resolve<SignalBus>().Subscribe<TSignal>(
        [this, handler = std::move(handler)](const TSignal& signal) mutable { handler(signal, Resolve<Arg>()); }));
}

}  // namespace engine::di
