#pragma once
// A resumable routine: a C++20 coroutine that starts suspended and runs once given to Component::StartRoutine
// (or RoutineScheduler::Start). Inside, co_await a wait from engine/routine/Waits.h, or another routine to run it
// nested (its result, for RoutineOf<T>, is the value of the co_await). A routine dies with its owner.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {

namespace detail {

struct RoutineRecord;

// What every routine frame knows: the started chain it belongs to and who awaits it.
struct RoutinePromiseBase {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename T>
struct RoutinePromiseValue : RoutinePromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct RoutinePromiseValue<void> : RoutinePromiseBase {
    void return_void() noexcept {}
};

}  // namespace detail

// A routine whose co_await yields a T (void: nothing).
template <typename T = void>
class [[nodiscard]] RoutineOf {
public:
    struct promise_type : detail::RoutinePromiseValue<T> {
        RoutineOf get_return_object() { return RoutineOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // An empty routine: awaiting it finishes at once.
    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    RoutineOf& operator=(RoutineOf&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    RoutineOf(const RoutineOf&) = delete;
    RoutineOf& operator=(const RoutineOf&) = delete;
    ~RoutineOf() { Reset(); }

    bool valid() const noexcept { return static_cast<bool>(_handle); }
    bool done() const noexcept { return !_handle || _handle.done(); }
    Handle handle() const noexcept { return _handle; }
    // Destroys the frame (and any routine it awaits).
    void Reset() noexcept {
        if (_handle) std::exchange(_handle, nullptr).destroy();
    }

    // Awaiting runs this routine nested inside the awaiting one, on the same chain.
    bool await_ready() const noexcept { return done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        _handle.promise().record = parent.promise().record;
        _handle.promise().continuation = parent;
        return _handle;
    }
    T await_resume() {
        if (!_handle) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw InvalidOperationError("awaited an empty routine");
        }
        if (_handle.promise().error) std::rethrow_exception(_handle.promise().error);
        if constexpr (!std::is_void_v<T>) return std::move(*_handle.promise().value);
    }

private:
    explicit RoutineOf(Handle h) : _handle(h) {}
    Handle _handle = nullptr;
};

// The usual routine: yields nothing.
using Routine = RoutineOf<void>;

// Names a started routine, to stop it; stays harmless after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const noexcept { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
