#pragma once
// Which mesh renderers have stood still long enough to be drawn from a merged mesh: the renderer's bookkeeping of
// static chunks, kept apart from GL so that it can be tested alone. Renderers are visited once a frame with what
// they draw and where; one unchanged for `stillFrames` frames joins the chunk of its kind (material, mesh, layer,
// winding, shadows) and spatial cell. A chunk's merged mesh holds the members it was built from; a member that
// moves, changes what it draws or is not visited in a frame (destroyed, disabled) leaves, and its chunk's mesh is
// stale until rebuilt: until then all its members draw on their own. At most `rebuildsPerFrame` chunks are rebuilt
// a frame. Steady state (nothing joining or leaving) allocates nothing.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
}

namespace engine::render {

class StaticBatches {
public:
    static constexpr std::int32_t NONE = -1;
    static constexpr std::uint32_t NO_SLOT = 0xffffffffu;

    // What a renderer draws; renderers with equal keys (and cells) share a chunk.
    struct Key {
        const Material* material = nullptr;
        // The renderer's mesh and the mesh merged into the chunk for it (its stand-in, or itself), as the renderer
        // identifies them, and a fingerprint of their contents.
        const void* mesh = nullptr;
        const void* mergedMesh = nullptr;
        std::uint64_t contents = 0;
        std::int32_t layer = 0;
        // Renderer-defined bits (shader kind, winding, shadow casting).
        std::uint32_t flags = 0;
        bool operator==(const Key&) const = default;
    };

    struct Settings {
        // Frames a renderer must stay unchanged before it joins a chunk.
        int stillFrames = 8;
        // Side of the cubic cells that chunks are made of, in metres.
        float cellSize = 6.0f;
        // Chunks rebuilt at most per frame (the rest wait, their members drawn on their own).
        int rebuildsPerFrame = 4;
    };

    struct Chunk {
        Key key;
        glm::ivec3 cell{0};
        // The first member's slot (members are linked through their slots, so joining allocates nothing).
        std::uint32_t first = NO_SLOT;
        std::uint32_t memberCount = 0;
        // The merged mesh holds exactly the members marked inMesh (false after a member left, until rebuilt).
        bool meshValid = false;
        // Members that joined since the last build.
        std::uint32_t pending = 0;
        // Counts builds, so that a rebuilt mesh is told apart from the one before.
        std::uint64_t version = 0;
    };

    StaticBatches() = default;
    explicit StaticBatches(Settings settings) : _settings(settings) {}

    const Settings& settings() const noexcept { return _settings; }

    // Starts a frame: every renderer is to be visited again.
    void BeginFrame() noexcept;
    // Records that `renderer` draws `key` at `model` this frame; `eligible` false (transparent, say) keeps it out of
    // chunks. `user` is kept with the slot for the caller (this frame's item index). Returns the renderer's slot.
    std::uint32_t Visit(const void* renderer, const Key& key, const glm::mat4& model, bool eligible,
                        std::uint32_t user);
    // Ends the visits: renderers not visited leave. Then lists in toBuild() the chunks to rebuild this frame, stale
    // ones first; the caller builds each from its members and calls Built.
    void EndVisits();
    const std::vector<std::uint32_t>& toBuild() const noexcept { return _toBuild; }
    // The chunk's merged mesh now holds all its current members.
    void Built(std::uint32_t chunk) noexcept;

    // The chunk whose merged mesh draws the slot's renderer this frame, or NONE (it draws on its own).
    std::int32_t DrawnBy(std::uint32_t slot) const noexcept {
        const Slot& s = _slots[slot];
        return s.chunk != NONE && s.inMesh && _chunks[static_cast<std::size_t>(s.chunk)].meshValid ? s.chunk : NONE;
    }
    // The chunk a slot's renderer belongs to (drawn from it or waiting for a rebuild), or NONE.
    std::int32_t ChunkOf(std::uint32_t slot) const noexcept { return _slots[slot].chunk; }
    std::uint32_t UserOf(std::uint32_t slot) const noexcept { return _slots[slot].user; }
    // Calls fn(slot) for each member of the chunk.
    template <typename Fn>
    void ForEachMember(std::uint32_t chunk, Fn&& fn) const {
        for (std::uint32_t slot = _chunks[chunk].first; slot != NO_SLOT; slot = _slots[slot].next) fn(slot);
    }
    const glm::mat4& ModelOf(std::uint32_t slot) const noexcept { return _slots[slot].model; }

    const std::vector<Chunk>& chunks() const noexcept { return _chunks; }
    // Chunks whose merged mesh is drawn this frame (valid, with members); an empty chunk may be reused for another
    // cell or key.
    bool Drawn(std::uint32_t chunk) const noexcept {
        const Chunk& c = _chunks[chunk];
        return c.meshValid && c.memberCount > 0;
    }
    // Renderers tracked (visited in the last frame).
    std::size_t trackedCount() const noexcept { return _index.size(); }

private:
    struct Slot {
        const void* renderer = nullptr;
        Key key;
        glm::mat4 model{1.0f};
        std::uint64_t seenFrame = 0;
        std::uint32_t still = 0;
        std::int32_t chunk = NONE;
        // Neighbours among the chunk's members.
        std::uint32_t prev = NO_SLOT;
        std::uint32_t next = NO_SLOT;
        std::uint32_t user = 0;
        // Built into the chunk's merged mesh.
        bool inMesh = false;
        bool alive = false;
    };
    struct CellKey {
        Key key;
        glm::ivec3 cell;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const CellKey& k) const noexcept;
    };

    void Join(std::uint32_t slot);
    void Leave(std::uint32_t slot) noexcept;

    Settings _settings;
    std::uint64_t _frame = 0;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::unordered_map<const void*, std::uint32_t> _index;
    std::vector<Chunk> _chunks;
    std::unordered_map<CellKey, std::uint32_t, CellHash> _chunkIndex;
    // Chunks left empty, to be reused (with whatever buffers the caller keeps for them).
    std::vector<std::uint32_t> _freeChunks;
    std::vector<std::uint32_t> _toBuild;
    // Where the last frame's search for chunks to rebuild stopped, so that all get their turn.
    std::uint32_t _buildCursor = 0;
};

}  // namespace engine::render
