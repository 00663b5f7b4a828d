#pragma once
// The subscribers of a subject or property. Emitting walks the list by index over the size it had when the
// emission began, so callbacks may subscribe (new ones miss the in-flight value) or unsubscribe anyone (slots are
// cleared and compacted after the outermost emission) without breaking the walk. Emitting allocates nothing.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Observer.h"
#include "engine/rx/Subscription.h"

namespace engine::rx::detail {

template <typename T>
class ObserverList {
public:
    void Add(Observer<T> observer) { _items.push_back(std::move(observer)); }

    void Remove(const void* id) {
        for (auto& item : _items) {
            if (item.id() != id) continue;
            if (_depth > 0) {
                item = Observer<T>{};
                _dirty = true;
            } else {
                std::erase_if(_items, [id](const Observer<T>& o) { return o.id() == id; });
            }
            return;
        }
    }

    template <typename F>
    void ForEach(F&& f) {
        DepthGuard guard{*this};
        const std::size_t n = _items.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A copy: the vector may grow (and move) while the callback runs.
            Observer<T> observer = _items[i];
            if (!observer.isStopped()) f(observer);
        }
    }

    bool HasLive() const {
        return std::any_of(_items.begin(), _items.end(), [](const Observer<T>& o) { return !o.isStopped(); });
    }

    // Drops every subscriber without notifying (the owner is going away).
    void Clear() {
        if (_depth > 0) {
            for (auto& item : _items) item = Observer<T>{};
            _dirty = true;
        } else {
            _items.clear();
        }
    }

private:
    struct DepthGuard {
        ObserverList& list;
        explicit DepthGuard(ObserverList& l) : list(l) { ++list._depth; }
        ~DepthGuard() {
            if (--list._depth == 0 && list._dirty) {
                list._dirty = false;
                std::erase_if(list._items, [](const Observer<T>& o) { return o.id() == nullptr; });
            }
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    std::vector<Observer<T>> _items;
    int _depth = 0;
    bool _dirty = false;
};

// The subscribe step of a subject whose state (a Core with `observers` and `stopped`) lives behind weak: adds o to
// the list, or, once the subject has stopped, hands o to ended (which replays the ending) and connects nothing.
template <typename Core, typename T, typename Ended>
Subscription SubscribeToCore(const std::weak_ptr<Core>& weak, const Observer<T>& o, Ended&& ended) {
    auto core = weak.lock();
    if (!core) return Subscription{};
    if (core->stopped) {
        ended(*core, o);
        return Subscription{};
    }
    core->observers.Add(o);
    return Subscription([weak, id = o.id()] {
        if (auto c = weak.lock()) c->observers.Remove(id);
    });
}

// Ends a subject with an error: every live observer hears it once, the error is kept for late subscribers, and the
// list is dropped. Takes the core by value so that an observer destroying the subject cannot free it mid-way.
template <typename Core>
void FailCore(std::shared_ptr<Core> core, std::exception_ptr error) {
    if (!core || core->stopped) return;
    core->stopped = true;
    core->error = error;
    core->observers.ForEach([&error](const auto& o) { o.OnError(error); });
    core->observers.Clear();
}

}  // namespace engine::rx::detail
