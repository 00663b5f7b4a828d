#pragma once
// A weak handle to a GameObject or Component: get() answers null once the target has been destroyed.
// Routines, tweens and subscriptions that outlive a frame keep these instead of raw pointers.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : _target(target), _alive(target ? target->aliveToken() : nullptr) {}  // NOLINT: implicit by design
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : _target(other.get()), _alive(_target ? _target->aliveToken() : nullptr) {}

    // A handle to the given live object.
    static Weak From(T& target) { return Weak(&target); }

    // The target, or null when it was destroyed (or the handle is empty).
    T* get() const noexcept { return _alive && *_alive ? _target : nullptr; }
    bool expired() const noexcept { return get() == nullptr; }
    explicit operator bool() const noexcept { return get() != nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    void Reset() noexcept {
        _target = nullptr;
        _alive.reset();
    }

    friend bool operator==(const Weak& a, const Weak& b) noexcept { return a.get() == b.get(); }

private:
    T* _target = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace engine
