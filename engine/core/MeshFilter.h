#pragma once
// Says which mesh an object shows; the mesh is shared between objects.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
