#pragma once
// World-space vertices and boxes of mesh filters. Vertices are placed by the filter object's rotation and position
// only (its scale is not applied), with the pose read once when asked.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <ranges>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"

namespace clackway::MeshFilterExtensions {

// The mesh's vertices in mesh order as rotation × v + position, mapped lazily as the sequence is read; the pose is
// the one at the call. The sequence keeps the mesh alive; the mesh's vertex list must not change while it is read.
// No mesh gives an empty sequence.
inline auto GetWorldVertices(const engine::MeshFilter& meshFilter) {
    std::shared_ptr<const engine::Mesh> mesh = meshFilter.sharedMesh();
    const glm::quat rotation = meshFilter.transform().rotation();
    const glm::vec3 position = meshFilter.transform().position();
    const std::span<const glm::vec3> vertices =
        mesh ? std::span<const glm::vec3>(mesh->vertices) : std::span<const glm::vec3>();
    return std::views::transform(
        vertices, [mesh = std::move(mesh), rotation, position](const glm::vec3& v) { return rotation * v + position; });
}

// The box of the world vertices (grown from the all-zero box, see Vector3Extensions).
engine::Bounds GetBounds(const engine::MeshFilter& meshFilter);
// The box of the filters' boxes, grown in order the same way; null entries are skipped.
engine::Bounds GetBounds(std::span<engine::MeshFilter* const> meshFilters);

}  // namespace clackway::MeshFilterExtensions
