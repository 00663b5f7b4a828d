#pragma once
// The ordered list of the dominoes a player has put down, oldest first, that reports additions, removals and count
// changes to its observers.
#include <cstddef>
#include <vector>

#include "engine/rx/Subject.h"

namespace clackway {

class Domino;

class DominoList {
public:
    DominoList() = default;
    DominoList(const DominoList&) = delete;
    DominoList& operator=(const DominoList&) = delete;

    std::size_t count() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    Domino& operator[](std::size_t index) const { return *_items[index]; }
    // The oldest and the newest domino, or null when the list is empty.
    Domino* first() const { return _items.empty() ? nullptr : _items.front(); }
    Domino* last() const { return _items.empty() ? nullptr : _items.back(); }
    Domino* newest() const { return last(); }
    // The oldest and the newest domino of a list known not to be empty; prefer first() and last().
    Domino& front() const { return *_items.front(); }
    Domino& back() const { return *_items.back(); }
    const std::vector<Domino*>& items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    void Add(Domino& domino) {
        _items.push_back(&domino);
        _added.OnNext(&domino);
        _countChanged.OnNext(_items.size());
    }
    // Takes the newest domino off the list; null when it is empty.
    Domino* RemoveLast() {
        if (_items.empty()) return nullptr;
        Domino* last = _items.back();
        _items.pop_back();
        _removed.OnNext(last);
        _countChanged.OnNext(_items.size());
        return last;
    }

    engine::rx::Observable<Domino*> ObserveAdd() const { return _added.AsObservable(); }
    engine::rx::Observable<Domino*> ObserveRemove() const { return _removed.AsObservable(); }
    // The new count after every addition or removal (not the count at subscription).
    engine::rx::Observable<std::size_t> ObserveCountChanged() const { return _countChanged.AsObservable(); }

private:
    std::vector<Domino*> _items;
    engine::rx::Subject<Domino*> _added;
    engine::rx::Subject<Domino*> _removed;
    engine::rx::Subject<std::size_t> _countChanged;
};

}  // namespace clackway
