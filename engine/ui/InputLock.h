#pragma once
// A held lock on the UI's pointer input: taking it disables every event system that is enabled now, releasing it
// (or dropping the handle) enables again exactly those (the ones still alive). A lock taken while the input is
// already locked disables nothing and so gives nothing back: the input returns with the release of the first lock.
#include <memory>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class [[nodiscard]] InputLock {
public:
    // An empty handle that locks nothing.
    InputLock() = default;
    ~InputLock() { Release(); }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;
    InputLock(InputLock&& other) noexcept;
    InputLock& operator=(InputLock&& other) noexcept;

    // Disables every enabled event system now.
    static InputLock Acquire();

    // Enables the event systems this lock disabled; safe to call more than once.
    void Release();
    bool isHeld() const noexcept { return _held; }

    // The source's values unchanged, with the input locked from its subscription until it completes, fails or is
    // disposed.
    template <typename T>
    static rx::Observable<T> Around(rx::Observable<T> source) {
        return rx::Observable<T>::Create([source](rx::Observer<T> observer) {
            auto lock = std::make_shared<InputLock>(Acquire());
            auto inner = std::make_shared<rx::Subscription>(
                source.Subscribe([observer](const T& value) { observer.OnNext(value); },
                                 [observer, lock](std::exception_ptr error) {
                                     lock->Release();
                                     observer.OnError(std::move(error));
                                 },
                                 [observer, lock] {
                                     lock->Release();
                                     observer.OnCompleted();
                                 }));
            return rx::Subscription([inner, lock] {
                inner->Dispose();
                lock->Release();
            });
        });
    }

private:
    std::vector<Weak<EventSystem>> _disabled;
    bool _held = false;
};

}  // namespace engine::ui
