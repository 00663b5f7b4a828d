#pragma once
// A scoped connection to a stream: ends the connection when disposed or destroyed (RAII, move-only).
#include <functional>
#include <utility>

namespace engine::rx {

class [[nodiscard]] Subscription {
public:
    // An empty subscription: nothing to end, already disposed.
    Subscription() = default;
    // ended, when given, reads true once the stream has ended by itself; it must live as long as `dispose` does.
    explicit Subscription(std::function<void()> dispose, const bool* ended = nullptr)
        : _dispose(std::move(dispose)), _ended(ended) {}
    ~Subscription() { Dispose(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _dispose(std::exchange(other._dispose, nullptr)), _ended(std::exchange(other._ended, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
            _ended = std::exchange(other._ended, nullptr);
        }
        return *this;
    }

    // Ends the connection; safe to call more than once and from inside the stream's own callbacks.
    void Dispose() {
        if (!_dispose) return;
        // Moved out first: the disposer may run code that touches this subscription again.
        auto dispose = std::exchange(_dispose, nullptr);
        _ended = nullptr;
        dispose();
    }

    bool isDisposed() const noexcept { return !_dispose; }
    // Disposed, or its stream has completed or failed: holding it any longer keeps nothing connected.
    bool isEnded() const noexcept { return !_dispose || (_ended && *_ended); }

    // Hands the subscription to an owner that ends it when the owner ends (a Component, a CompositeSubscription).
    template <typename Owner>
    void AddTo(Owner& owner) {
        owner.Own(std::move(*this));
    }
    template <typename Owner>
    void AddTo(Owner* owner) {
        owner->Own(std::move(*this));
    }

private:
    std::function<void()> _dispose;
    const bool* _ended = nullptr;
};

}  // namespace engine::rx
