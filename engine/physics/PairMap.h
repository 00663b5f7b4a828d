#pragma once
// Contact state per body pair for a PhysicsWorld, keyed by the two body slots. Header-only: it sits on the contact
// callbacks' hot path.
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

namespace engine::physics::detail {

// What a pair of bodies is known to be doing: its touching manifolds and what has been reported of it.
struct PairEntry {
    std::uint64_t key = 0;  // 0 marks an empty slot
    int touching = 0;       // manifolds of this pair that hold contact points
    bool reported = false;  // the enter event has been produced
    bool dirty = false;
    int stayIndex = -1;
    std::uint64_t enteredStep = 0;
    std::size_t keyIndex = 0;  // slot in PairMap's key list
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // on the higher slot, pointing towards the lower one
    glm::vec3 relativeVelocity{0.0f};
};

// Open-addressing map from a body pair to its contact state, with a dense list of its keys so a walk over the
// pairs costs their number, not the table's size; no allocation once grown.
class PairMap {
public:
    PairMap() {
        _entries.resize(1024);
        _keys.reserve(512);
    }

    PairEntry* Find(std::uint64_t key) {
        std::size_t i = Slot(key);
        while (_entries[i].key != 0) {
            if (_entries[i].key == key) return &_entries[i];
            i = (i + 1) & (_entries.size() - 1);
        }
        return nullptr;
    }

    PairEntry& FindOrAdd(std::uint64_t key) {
        if ((_count + 1) * 2 > _entries.size()) Grow();
        std::size_t i = Slot(key);
        while (_entries[i].key != 0) {
            if (_entries[i].key == key) return _entries[i];
            i = (i + 1) & (_entries.size() - 1);
        }
        _entries[i] = PairEntry{};
        _entries[i].key = key;
        _entries[i].keyIndex = _keys.size();
        _keys.push_back(key);
        ++_count;
        return _entries[i];
    }

    // Backward-shift deletion keeps probe chains intact without tombstones.
    void Erase(std::uint64_t key) {
        const std::size_t mask = _entries.size() - 1;
        std::size_t i = Slot(key);
        while (_entries[i].key != key) {
            if (_entries[i].key == 0) return;
            i = (i + 1) & mask;
        }
        const std::size_t listed = _entries[i].keyIndex;
        const std::uint64_t last = _keys.back();
        _keys[listed] = last;
        _keys.pop_back();
        if (last != key) Find(last)->keyIndex = listed;
        std::size_t hole = i;
        std::size_t j = i;
        for (;;) {
            j = (j + 1) & mask;
            if (_entries[j].key == 0) break;
            const std::size_t home = Slot(_entries[j].key);
            const bool movable = (hole <= j) ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                _entries[hole] = _entries[j];
                hole = j;
            }
        }
        _entries[hole] = PairEntry{};
        --_count;
    }

    const std::vector<std::uint64_t>& keys() const { return _keys; }

    void Reserve(std::size_t pairs) {
        while (pairs * 2 > _entries.size()) Grow();
        _keys.reserve(pairs);
    }

private:
    std::size_t Slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (_entries.size() - 1);
    }
    void Grow() {
        std::vector<PairEntry> old(_entries.size() * 2);
        old.swap(_entries);
        for (const auto& e : old) {
            if (e.key == 0) continue;
            std::size_t i = Slot(e.key);
            while (_entries[i].key != 0) i = (i + 1) & (_entries.size() - 1);
            _entries[i] = e;
        }
    }

    std::vector<PairEntry> _entries;
    std::vector<std::uint64_t> _keys;
    std::size_t _count = 0;
};

// The key of a pair of body slots, the same whichever comes first.
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

}  // namespace engine::physics::detail
