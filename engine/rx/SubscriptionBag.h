#pragma once
// The subscriptions an owner keeps until it ends (a component's, a container's). Ended ones are dropped as more
// arrive, so an owner that keeps many short operations over a long life does not grow.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine::rx {

class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { DisposeAll(); }

    // Keeps the subscription; one that has already ended is let go at once.
    void Add(Subscription subscription) {
        if (subscription.isEnded()) return;
        if (_items.size() >= _pruneAt) {
            std::erase_if(_items, [](const Subscription& s) { return s.isEnded(); });
            _pruneAt = std::max<std::size_t>(MIN_PRUNE_AT, _items.size() * 2);
        }
        _items.push_back(std::move(subscription));
    }

    // Disposes every kept subscription, newest first; one added while this runs is disposed too.
    void DisposeAll() {
        while (!_items.empty()) {
            Subscription last = std::move(_items.back());
            _items.pop_back();
            last.Dispose();
        }
    }

    // Kept subscriptions, ended ones not yet dropped included.
    std::size_t size() const noexcept { return _items.size(); }

private:
    static constexpr std::size_t MIN_PRUNE_AT = 16;

    std::vector<Subscription> _items;
    std::size_t _pruneAt = MIN_PRUNE_AT;
};

}  // namespace engine::rx
