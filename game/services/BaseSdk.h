#pragma once
// The common part of the wrappers of the studio kit's third-party SDKs: one lazily created instance per wrapper
// class, an initialised flag, an OnInitialized notification and a first-in-first-out queue of the game events that
// arrive before the SDK is ready. T is the wrapper class itself.
//
// The handler list may be changed from any thread: it is an immutable list behind an atomic pointer, replaced with
// a compare-and-exchange loop. OnInitComplete takes the whole list, so every handler runs once. The event queue is
// touched only on the main thread, where the SDKs and the publisher kit deliver their notifications.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/GameEvent.h"

namespace clackway {

template <typename T>
class BaseSdk {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    // The wrapper's one instance, created on first use.
    static T& Singleton() {
        static T instance;
        return instance;
    }

    static bool IsInitialized() { return Singleton()._isInitialized.load(); }

    // Adds a handler to OnInitialized; an empty one is ignored and answered with id 0.
    static HandlerId AddOnInitialized(Handler handler) { return Singleton().AddHandler(std::move(handler)); }
    // Removes a handler that has not run yet; answers whether it was there.
    static bool RemoveOnInitialized(HandlerId id) { return Singleton().RemoveHandler(id); }

    // Runs the action once the SDK is ready: at once when it already is. An empty action is ignored.
    static void WhenInitialized(Handler action) {
        if (!action) return;
        auto& self = Singleton();
        if (self._isInitialized.load()) {
            action();
            return;
        }
        const HandlerId id = self.AddHandler(action);
        // OnInitComplete may have taken the list just before the add: whoever removes the handler runs it.
        if (self._isInitialized.load() && self.RemoveHandler(id)) action();
    }

    // The SDK has started: sets the flag, runs the OnInitialized handlers, then sends the queued events in order.
    void OnInitComplete() {
        _isInitialized.store(true);
        const auto handlers = _onInitialized.exchange(std::make_shared<const HandlerList>());
        for (const auto& entry : *handlers) entry.handler();
        ProcessEventQueue();
    }

    // A game event from the publisher kit: logged at once when ready, queued otherwise. One that arrives while the
    // queue is still being sent (from an OnInitialized handler or from LogEvent itself) goes behind it, so events
    // reach the SDK in the order they were published.
    void OnEventLogged(const platform::GameEvent& gameEvent) {
        if (_isInitialized.load() && _queue.empty())
            LogEvent(gameEvent);
        else
            _queue.push_back(gameEvent);
    }

    // Sends the queued events, oldest first, until the queue is empty.
    void ProcessEventQueue() {
        while (!_queue.empty()) {
            platform::GameEvent gameEvent = std::move(_queue.front());
            _queue.pop_front();
            LogEvent(gameEvent);
        }
    }

    std::size_t queuedEventCount() const { return _queue.size(); }

    // Hands one game event to the SDK.
    virtual void LogEvent(const platform::GameEvent& gameEvent) = 0;

protected:
    BaseSdk() = default;
    virtual ~BaseSdk() = default;
    BaseSdk(const BaseSdk&) = delete;
    BaseSdk& operator=(const BaseSdk&) = delete;

    // Back to a wrapper that has not started: not initialised, no handlers, no queued events.
    void ResetBase() {
        _isInitialized.store(false);
        _onInitialized.store(std::make_shared<const HandlerList>());
        _queue.clear();
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using HandlerList = std::vector<Entry>;

    HandlerId AddHandler(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++_lastHandlerId;
        auto current = _onInitialized.load();
        std::shared_ptr<const HandlerList> next;
        do {
            auto copy = std::make_shared<HandlerList>(*current);
            copy->push_back({id, handler});
            next = std::move(copy);
        } while (!_onInitialized.compare_exchange_weak(current, next));
        return id;
    }

    bool RemoveHandler(HandlerId id) {
        auto current = _onInitialized.load();
        std::shared_ptr<const HandlerList> next;
        do {
            auto copy = std::make_shared<HandlerList>();
            bool found = false;
            for (const auto& entry : *current) {
                if (entry.id == id)
                    found = true;
                else
                    copy->push_back(entry);
            }
            if (!found) return false;
            next = std::move(copy);
        } while (!_onInitialized.compare_exchange_weak(current, next));
        return true;
    }

    std::atomic<bool> _isInitialized{false};
    std::atomic<std::shared_ptr<const HandlerList>> _onInitialized{std::make_shared<const HandlerList>()};
    std::atomic<HandlerId> _lastHandlerId{0};
    std::deque<platform::GameEvent> _queue;
};

}  // namespace clackway
