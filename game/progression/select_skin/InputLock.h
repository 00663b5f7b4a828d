#pragma once
// A held lock on a scene's UI input: taking it disables the event system, releasing it (or dropping the handle)
// enables it again. An event system that died meanwhile is left alone.
#include <memory>

#include "engine/core/Weak.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/EventSystem.h"

namespace clackway {

class [[nodiscard]] InputLock {
public:
    // An empty handle that locks nothing.
    InputLock() = default;
    // Disables the event system at once (nothing happens without one).
    explicit InputLock(engine::ui::EventSystem* eventSystem);
    ~InputLock() { Release(); }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;
    InputLock(InputLock&& other) noexcept : _eventSystem(std::move(other._eventSystem)), _held(other._held) {
        other._held = false;
    }
    InputLock& operator=(InputLock&& other) noexcept;

    // Enables the event system again; safe to call more than once.
    void Release();
    bool isHeld() const noexcept { return _held; }

    // The source's values unchanged, with input locked from its subscription until it completes, fails or is
    // disposed.
    template <typename T>
    static engine::rx::Observable<T> Around(engine::ui::EventSystem* eventSystem, engine::rx::Observable<T> source) {
        engine::Weak<engine::ui::EventSystem> weak(eventSystem);
        return engine::rx::Observable<T>::Create([weak, source](engine::rx::Observer<T> observer) {
            auto lock = std::make_shared<InputLock>(weak.get());
            auto inner = std::make_shared<engine::rx::Subscription>(
                source.Subscribe([observer](const T& value) { observer.OnNext(value); },
                                 [observer, lock](std::exception_ptr error) {
                                     lock->Release();
                                     observer.OnError(std::move(error));
                                 },
                                 [observer, lock] {
                                     lock->Release();
                                     observer.OnCompleted();
                                 }));
            return engine::rx::Subscription([inner, lock] {
                inner->Dispose();
                lock->Release();
            });
        });
    }

private:
    engine::Weak<engine::ui::EventSystem> _eventSystem;
    bool _held = false;
};

}  // namespace clackway
