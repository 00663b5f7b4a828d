/*
 * Computes a mesh's bounds from its vertices and builds box meshes centred on the origin.
 */
#include "engine/core/Mesh.h"

namespace engine {

Bounds Mesh::bounds() const {
    // front() needs at least one vertex, so an empty mesh gets default bounds.
    if (vertices.empty()) return Bounds{};
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->oneSided = true;
    const glm::vec3 h = size * 0.5f;
    // One face per axis direction: its normal and two in-face axes chosen so that (u, v, n) winds clockwise
    // seen from outside in this left-handed world.
    struct Face {
        glm::vec3 n, u, v;
    };
    // Faces share no vertices, since each needs its own normal and uv: 24 vertices and 36 indices
    // in all.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            // For size (2, 4, 6), the first corner of the +x face is (1, -1, -1) * (1, 2, 3) = (1,
            // -2, -3).
            mesh->vertices.push_back((f.n + f.u * c.x + f.v * c.y) * h);
            mesh->normals.push_back(f.n);
            mesh->uv.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        // Two triangles share the diagonal from corner 0 to 2; base shifts them to this face's
        // vertices.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace engine
