#pragma once
// Says which mesh an object shows; the mesh is shared between objects.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    MeshFilter() { Changed(); }
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) { Changed(); }
    ~MeshFilter() override { Changed(); }

    // Changes whenever any MeshFilter is made or freed, so that a renderer may keep the filter it found on its
    // object until then instead of searching its object's components every frame.
    static std::uint64_t generation() noexcept { return _generation.load(std::memory_order_relaxed); }

    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    static void Changed() noexcept { _generation.fetch_add(1, std::memory_order_relaxed); }

    inline static std::atomic<std::uint64_t> _generation{1};
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
