#pragma once
// A list of callbacks for the stand-in SDKs' notifications. Invoking runs a snapshot, so a handler may add or remove
// handlers (itself included) while it runs. Main thread only, like the SDK notifications it stands in for.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using HandlerId = std::uint64_t;

template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; an empty one is ignored and answered with id 0.
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++_lastId;
        _entries.push_back({id, std::move(handler)});
        return id;
    }

    // Removes a handler; answers false when it was not there.
    bool Remove(HandlerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->id == id) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    // Runs the handlers present when the call starts that are still present when their turn comes.
    void Invoke(const Args&... args) {
        const auto snapshot = _entries;
        for (const auto& entry : snapshot)
            if (Contains(entry.id)) entry.handler(args...);
    }

    void Clear() { _entries.clear(); }
    std::size_t size() const { return _entries.size(); }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };

    bool Contains(HandlerId id) const {
        for (const auto& entry : _entries)
            if (entry.id == id) return true;
        return false;
    }

    std::vector<Entry> _entries;
    HandlerId _lastId = 0;
};

}  // namespace platform
