/*
 * Builds boxes from world vertices computed as they are read; a list that is empty or holds only
 * nulls returns the default box.
 */
#include "game/common/MeshFilterExtensions.h"

#include "game/common/Vector3Extensions.h"

namespace clackway::MeshFilterExtensions {

engine::Bounds GetBounds(const engine::MeshFilter& meshFilter) {
    return Vector3Extensions::GetBounds(GetWorldVertices(meshFilter));
}

engine::Bounds GetBounds(std::span<engine::MeshFilter* const> meshFilters) {
    engine::Bounds box;
    for (const engine::MeshFilter* filter : meshFilters)
        if (filter) Vector3Extensions::Accumulate(box, GetBounds(*filter));
    return box;
}

}  // namespace clackway::MeshFilterExtensions
