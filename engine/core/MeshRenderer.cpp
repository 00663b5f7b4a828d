/*
 * Gives a renderer its own material on demand, finds the mesh filter on its object and turns the
 * mesh's local box into a world box. The filter lookup is cached against a counter shared by all
 * filters, while the bounds search the components anew on each call.
 */
#include "engine/core/MeshRenderer.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!_ownsInstance) {
        _material = std::make_shared<Material>(_material ? _material->Instantiate() : Material("Default", "standard"));
        _ownsInstance = true;
    }
    return *_material;
}

const MeshFilter* MeshRenderer::filter() const noexcept {
    const std::uint64_t generation = MeshFilter::generation();
    if (_filterGeneration != generation) {
        // Recorded before the search, so a search that finds nothing is also remembered until the
        // counter moves.
        _filterGeneration = generation;
        _filter = nullptr;
        const GameObject& object = gameObject();
        const int count = object.componentCount();
        for (int i = 0; i < count && _filter == nullptr; ++i) {
            const Component& component = object.GetComponentAt(i);
            if (typeid(component) == typeid(MeshFilter)) _filter = static_cast<const MeshFilter*>(&component);
        }
    }
    return _filter;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds{t.position(), glm::vec3(0.0f)};
    const Bounds local = filter->sharedMesh()->bounds();
    // A box turned by the object's matrix: its world half-size is |M| times the local half-size.
    const glm::mat4 m = t.localToWorldMatrix();
    const glm::vec3 center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    // glm indexes by column first, hence m[col][row]. Local half-sizes (2, 1, 1) turned 90 degrees
    // about y give (1, 1, 2).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) extents[row] += std::fabs(m[col][row]) * local.extents[col];
    return Bounds{center, extents};
}

}  // namespace engine
