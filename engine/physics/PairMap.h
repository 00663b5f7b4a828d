#pragma once
// Contact state per body pair for a PhysicsWorld, keyed by the two body slots. Header-only: it sits on the contact
// callbacks' hot path.
#include <algorithm>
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
    // Neighbours in the lists of the pair's two bodies (index 0: the lower slot's list, 1: the higher's); 0 ends.
    std::uint64_t next[2] = {0, 0};
    std::uint64_t prev[2] = {0, 0};
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // on the higher slot, pointing towards the lower one
    glm::vec3 relativeVelocity{0.0f};
};

// Open-addressing map from a body pair to its contact state, with a dense list of its keys so a walk over the
// pairs costs their number, not the table's size, and a list per body so finding one body's pairs costs that
// body's pairs, not every pair held; no allocation once grown.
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
        Link(_entries[i]);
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
        Unlink(_entries[i]);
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

    // Appends the keys of the body's pairs to `out`, in the order keys() lists them.
    void AppendKeysOf(std::uint32_t body, std::vector<std::uint64_t>& out) {
        const std::size_t first = out.size();
        for (std::uint64_t key = Head(body); key != 0;) {
            out.push_back(key);
            key = Find(key)->next[SideOf(key, body)];
        }
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [this](std::uint64_t a, std::uint64_t b) { return Find(a)->keyIndex < Find(b)->keyIndex; });
    }

    void Reserve(std::size_t pairs, std::size_t bodies = 0) {
        while (pairs * 2 > _entries.size()) Grow();
        _keys.reserve(pairs);
        if (bodies > _heads.size()) _heads.resize(bodies, 0);
    }

private:
    std::size_t Slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (_entries.size() - 1);
    }
    static std::uint32_t BodyOf(std::uint64_t key, int side) {
        return side == 0 ? std::uint32_t(key >> 32) : std::uint32_t(key & 0xffffffffu);
    }
    static int SideOf(std::uint64_t key, std::uint32_t body) { return BodyOf(key, 0) == body ? 0 : 1; }
    // Sides of a pair that have a list of their own (a body paired with itself is listed once).
    static int Sides(std::uint64_t key) { return BodyOf(key, 0) == BodyOf(key, 1) ? 1 : 2; }
    std::uint64_t Head(std::uint32_t body) const { return body < _heads.size() ? _heads[body] : 0; }

    void Link(PairEntry& e) {
        for (int side = 0; side < Sides(e.key); ++side) {
            const std::uint32_t body = BodyOf(e.key, side);
            if (body >= _heads.size()) _heads.resize(std::max<std::size_t>(body + 1, _heads.size() * 2), 0);
            const std::uint64_t head = _heads[body];
            e.next[side] = head;
            e.prev[side] = 0;
            if (head != 0) Find(head)->prev[SideOf(head, body)] = e.key;
            _heads[body] = e.key;
        }
    }
    void Unlink(const PairEntry& e) {
        for (int side = 0; side < Sides(e.key); ++side) {
            const std::uint32_t body = BodyOf(e.key, side);
            if (e.prev[side] != 0) {
                Find(e.prev[side])->next[SideOf(e.prev[side], body)] = e.next[side];
            } else {
                _heads[body] = e.next[side];
            }
            if (e.next[side] != 0) Find(e.next[side])->prev[SideOf(e.next[side], body)] = e.prev[side];
        }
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
    std::vector<std::uint64_t> _heads;  // per body slot: the key of its first pair, 0 for none
    std::size_t _count = 0;
};

// The key of a pair of body slots, the same whichever comes first.
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

}  // namespace engine::physics::detail
