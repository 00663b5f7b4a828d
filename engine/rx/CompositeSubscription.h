#pragma once
// A group of subscriptions ended together; after Dispose, anything added is ended at once.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine::rx {

class CompositeSubscription {
public:
    CompositeSubscription() = default;
    ~CompositeSubscription() { Dispose(); }
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;
    CompositeSubscription(CompositeSubscription&& other) noexcept
        : _items(std::move(other._items)), _disposed(std::exchange(other._disposed, true)) {}
    CompositeSubscription& operator=(CompositeSubscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _items = std::move(other._items);
            _disposed = std::exchange(other._disposed, true);
        }
        return *this;
    }

    void Add(Subscription subscription) {
        if (_disposed) {
            subscription.Dispose();
            return;
        }
        if (subscription.isDisposed()) return;
        _items.push_back(std::move(subscription));
    }
    // Same as Add, so that `sub.AddTo(composite)` works.
    void Own(Subscription subscription) { Add(std::move(subscription)); }

    // Ends everything held and every later addition.
    void Dispose() {
        _disposed = true;
        Clear();
    }
    // Ends everything held; the group stays usable.
    void Clear() {
        // Taken out first: ending one subscription may add to or clear this group again.
        auto items = std::move(_items);
        _items.clear();
        for (auto& item : items) item.Dispose();
    }

    bool isDisposed() const noexcept { return _disposed; }
    std::size_t count() const noexcept { return _items.size(); }

private:
    std::vector<Subscription> _items;
    bool _disposed = false;
};

}  // namespace engine::rx
