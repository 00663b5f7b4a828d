/*
 * Gathers renderers whose pose and key have stopped changing into chunks, one per key and grid
 * cell, and picks which chunks need their merged mesh built. A frame runs BeginFrame, then Visit
 * for each renderer drawn, then EndVisits; Built reports back once a chunk's mesh is made. Slots
 * and chunks sit in vectors and refer to each other by index, so growth does not break the links,
 * and freed entries are reused. A chunk's pending count equals its members whose inMesh is false.
 */
#include "engine/render/StaticBatches.h"

#include <cmath>
#include <functional>

namespace engine::render {
namespace {

// Multiplication carries bits only upwards, so the shifted h is added to bring higher bits back
// down.
std::size_t Mix(std::size_t h, std::size_t v) noexcept {
    return (h ^ v) * 0x100000001b3ull + (h >> 7);
}

}  // namespace

std::size_t StaticBatches::CellHash::operator()(const CellKey& k) const noexcept {
    std::size_t h = std::hash<const void*>{}(k.key.material);
    h = Mix(h, std::hash<const void*>{}(k.key.mesh));
    h = Mix(h, std::hash<const void*>{}(k.key.mergedMesh));
    h = Mix(h, static_cast<std::size_t>(k.key.contents));
    // Going through uint32 keeps a negative layer from sign-extending over the upper half; layer 3
    // with flags 2 gives 770.
    h = Mix(h, static_cast<std::size_t>(static_cast<std::uint32_t>(k.key.layer)) << 8 | k.key.flags);
    h = Mix(h, static_cast<std::size_t>(static_cast<std::uint32_t>(k.cell.x)));
    h = Mix(h, static_cast<std::size_t>(static_cast<std::uint32_t>(k.cell.y)));
    h = Mix(h, static_cast<std::size_t>(static_cast<std::uint32_t>(k.cell.z)));
    return h;
}

void StaticBatches::BeginFrame() noexcept {
    ++_frame;
    _toBuild.clear();
}

// Returns the renderer's slot index, which stays its own until a frame passes without a visit.
// With stillFrames at 3, a renderer that moves in frame 10 joins a chunk in frame 13; an
// ineligible one is held at zero.
std::uint32_t StaticBatches::Visit(const void* renderer, const Key& key, const glm::mat4& model, bool eligible,
                                   std::uint32_t user) {
    std::uint32_t slot;
    if (auto it = _index.find(renderer); it != _index.end()) {
        slot = it->second;
    } else {
        if (_freeSlots.empty()) {
            slot = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        } else {
            slot = _freeSlots.back();
            _freeSlots.pop_back();
        }
        _index.emplace(renderer, slot);
        Slot& fresh = _slots[slot];
        fresh = Slot{};
        fresh.renderer = renderer;
        fresh.key = key;
        fresh.model = model;
        fresh.alive = true;
    }
    // Taken only after the possible emplace_back, which may move the slots.
    Slot& s = _slots[slot];
    s.seenFrame = _frame;
    s.user = user;
    // Anything that changes the merged geometry (pose, mesh, material, winding) starts the count again.
    if (!eligible || !(s.key == key) || s.model != model) {
        if (s.chunk != NONE) Leave(slot);
        s.key = key;
        s.model = model;
        s.still = 0;
        return slot;
    }
    if (s.still < static_cast<std::uint32_t>(_settings.stillFrames)) ++s.still;
    if (s.chunk == NONE && s.still >= static_cast<std::uint32_t>(_settings.stillFrames)) Join(slot);
    return slot;
}

void StaticBatches::Join(std::uint32_t slot) {
    Slot& s = _slots[slot];
    const glm::vec3 position(s.model[3]);
    // The model's origin alone picks the cell. Floor keeps cells equal across zero: with cellSize
    // 10, x = -3 falls in cell -1, where truncation would put it with x = 3.
    const glm::ivec3 cell(static_cast<int>(std::floor(position.x / _settings.cellSize)),
                          static_cast<int>(std::floor(position.y / _settings.cellSize)),
                          static_cast<int>(std::floor(position.z / _settings.cellSize)));
    const CellKey cellKey{s.key, cell};
    std::uint32_t chunk;
    if (auto it = _chunkIndex.find(cellKey); it != _chunkIndex.end()) {
        chunk = it->second;
    } else {
        if (_freeChunks.empty()) {
            chunk = static_cast<std::uint32_t>(_chunks.size());
            _chunks.emplace_back();
        } else {
            chunk = _freeChunks.back();
            _freeChunks.pop_back();
        }
        Chunk& c = _chunks[chunk];
        // The version is not reset here, so a reused chunk index never repeats an earlier version
        // number.
        c.key = s.key;
        c.cell = cell;
        c.first = NO_SLOT;
        c.memberCount = 0;
        c.meshValid = false;
        c.pending = 0;
        _chunkIndex.emplace(cellKey, chunk);
    }
    Chunk& c = _chunks[chunk];
    s.chunk = static_cast<std::int32_t>(chunk);
    s.inMesh = false;
    s.prev = NO_SLOT;
    s.next = c.first;
    if (c.first != NO_SLOT) _slots[c.first].prev = slot;
    c.first = slot;
    ++c.memberCount;
    ++c.pending;
}

// The slot must be in a chunk. Members left behind keep inMesh set even when the mesh goes stale,
// so inMesh means something only together with meshValid.
void StaticBatches::Leave(std::uint32_t slot) noexcept {
    Slot& s = _slots[slot];
    Chunk& c = _chunks[static_cast<std::size_t>(s.chunk)];
    if (s.prev != NO_SLOT)
        _slots[s.prev].next = s.next;
    else
        c.first = s.next;
    if (s.next != NO_SLOT) _slots[s.next].prev = s.prev;
    s.prev = s.next = NO_SLOT;
    --c.memberCount;
    // The merged mesh still shows the one that left.
    if (s.inMesh)
        c.meshValid = false;
    else
        --c.pending;
    s.chunk = NONE;
    s.inMesh = false;
    if (c.memberCount == 0) {
        const std::uint32_t chunk = static_cast<std::uint32_t>(&c - _chunks.data());
        _chunkIndex.erase(CellKey{c.key, c.cell});
        c.meshValid = false;
        c.pending = 0;
        _freeChunks.push_back(chunk);
    }
}

void StaticBatches::EndVisits() {
    for (std::uint32_t slot = 0; slot < _slots.size(); ++slot) {
        Slot& s = _slots[slot];
        if (!s.alive || s.seenFrame == _frame) continue;
        // Not drawn this frame (destroyed, disabled, its mesh gone): out of its chunk and forgotten.
        if (s.chunk != NONE) Leave(slot);
        // Must come before the reset, which wipes the pointer used as the key.
        _index.erase(s.renderer);
        s = Slot{};
        _freeSlots.push_back(slot);
    }
    // Stale meshes first (their whole chunk draws piece by piece meanwhile), then chunks with members waiting; each
    // search starts where the last stopped.
    const auto count = static_cast<std::uint32_t>(_chunks.size());
    const auto limit = static_cast<std::size_t>(_settings.rebuildsPerFrame);
    for (int stale = 1; stale >= 0 && _toBuild.size() < limit; --stale)
        for (std::uint32_t i = 0; i < count && _toBuild.size() < limit; ++i) {
            // With 5 chunks and the cursor at 3 the order is 3, 4, 0, 1, 2; the modulo also covers
            // a cursor one past the end.
            const std::uint32_t chunk = (_buildCursor + i) % count;
            const Chunk& c = _chunks[chunk];
            if (c.memberCount == 0) continue;
            const bool wanted = stale ? !c.meshValid : c.meshValid && c.pending > 0;
            if (wanted) _toBuild.push_back(chunk);
        }
    if (!_toBuild.empty()) _buildCursor = _toBuild.back() + 1;
}

// Marks every current member as merged, so the mesh must hold exactly the members listed now, with
// no Join or Leave since it was gathered. Until this is called, the chunk stays a candidate in
// later frames.
void StaticBatches::Built(std::uint32_t chunk) noexcept {
    Chunk& c = _chunks[chunk];
    for (std::uint32_t slot = c.first; slot != NO_SLOT; slot = _slots[slot].next) _slots[slot].inMesh = true;
    c.meshValid = true;
    c.pending = 0;
    ++c.version;
}

}  // namespace engine::render
