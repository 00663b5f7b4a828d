#pragma once
// Bookkeeping shared by the memory pools: hands out inactive items, grows when empty, and checks returns.
// Once warmed (ExpandBy), Spawn and Despawn allocate nothing.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/di/TypeId.h"

namespace engine::di {

template <typename T, typename... Args>
class MemoryPoolBase {
public:
    virtual ~MemoryPoolBase() = default;
    MemoryPoolBase(const MemoryPoolBase&) = delete;
    MemoryPoolBase& operator=(const MemoryPoolBase&) = delete;

    // An inactive item (a new one when none is left), made ready with the arguments.
    T& Spawn(Args... args) {
        T* item = TakeInactive();
        std::size_t index = 0;
        if (item == nullptr) {
            index = AddItem();
            item = _items[index];
        } else {
            index = _indexOf.find(item)->second;
        }
        _active[index] = true;
        ++_numActive;
        BeforeSpawn(*item);
        OnSpawned(*item, args...);
        return *item;
    }

    // Returns an item to the pool; an item that is not active in this pool is an error.
    void Despawn(T& item) {
        auto it = _indexOf.find(&item);
        if (it == _indexOf.end()) {
            throw InvalidOperationError("Cannot despawn a '" + std::string(TypeName<T>()) +
                                        "' that does not belong to this pool");
        }
        const std::size_t index = it->second;
        if (!_active[index]) {
            throw InvalidOperationError("Cannot despawn a '" + std::string(TypeName<T>()) +
                                        "' twice: it is already in the pool");
        }
        _active[index] = false;
        --_numActive;
        OnDespawned(item);
        AfterDespawn(item);
        _inactive.push_back(&item);
    }

    // Makes `count` more inactive items now (pre-warming while a level loads).
    void ExpandBy(int count) {
        if (count < 0) throw ArgumentOutOfRangeError("count", "must not be negative");
        Reserve(_items.size() + static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) _inactive.push_back(_items[AddItem()]);
    }

    int numActive() const noexcept { return static_cast<int>(_numActive); }
    int numInactive() const noexcept { return static_cast<int>(_inactive.size()); }
    int numTotal() const noexcept { return static_cast<int>(_numActive + _inactive.size()); }

protected:
    MemoryPoolBase() = default;

    // Makes one new item; the derived pool keeps ownership.
    virtual T& NewItem() = 0;
    // Whether an inactive item can still be handed out (a pooled component may have been destroyed with its scene).
    virtual bool IsAlive(std::size_t /*index*/) const { return true; }
    // Pool-kind preparation around the user hooks (a component pool activates and deactivates objects here).
    virtual void BeforeSpawn(T& /*item*/) {}
    virtual void AfterDespawn(T& /*item*/) {}

    // Called once for every new item, right after it is made.
    virtual void OnCreated(T& /*item*/) {}
    // Called every time an item is handed out, with the Spawn arguments.
    virtual void OnSpawned(T& /*item*/, Args... /*args*/) {}
    // Called every time an item comes back.
    virtual void OnDespawned(T& /*item*/) {}

    // Index of an item in creation order (the order of NewItem calls).
    std::size_t indexOf(const T& item) const { return _indexOf.at(&item); }

private:
    void Reserve(std::size_t total) {
        _items.reserve(total);
        _active.reserve(total);
        _inactive.reserve(total);
        _indexOf.reserve(total);
    }

    std::size_t AddItem() {
        // Sized ahead so that a later Despawn never grows the inactive stack.
        if (_items.size() == _items.capacity()) Reserve(_items.empty() ? 4 : _items.size() * 2);
        T& item = NewItem();
        const std::size_t index = _items.size();
        _items.push_back(&item);
        _active.push_back(false);
        _indexOf.emplace(&item, index);
        OnCreated(item);
        return index;
    }

    T* TakeInactive() {
        while (!_inactive.empty()) {
            T* item = _inactive.back();
            _inactive.pop_back();
            const std::size_t index = _indexOf.find(item)->second;
            if (IsAlive(index)) return item;
            // Its address may be reused by a new object: forget it.
            _indexOf.erase(item);
            _items[index] = nullptr;
        }
        return nullptr;
    }

    std::vector<T*> _items;
    std::vector<bool> _active;
    std::vector<T*> _inactive;
    std::unordered_map<const T*, std::size_t> _indexOf;
    std::size_t _numActive = 0;
};

}  // namespace engine::di
