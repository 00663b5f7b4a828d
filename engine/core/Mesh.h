#pragma once
// Triangle geometry for drawing: positions, normals, texture coordinates and indices (three per triangle).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;
    // Per-vertex colours, one per vertex; empty draws every vertex white.
    std::vector<Color32> colors;
    // True when only the outer side of the triangles (the side their winding faces) is ever meant to be seen, as on
    // closed shapes and decals that wind outward: the renderer then skips triangles turned away from the eye.
    // Hand-built meshes (ribbons) are two-sided unless they say so.
    bool oneSided = false;
    // A cheaper stand-in of the same size and colours, drawn instead when this mesh's lost detail would be smaller
    // than a pixel on screen, and for its shadow; none draws this mesh always.
    std::shared_ptr<const Mesh> lowDetail;
    // The size in metres of the smallest feature lowDetail lacks (a bevel, say).
    float lowDetailFeature = 0.0f;

    // The box around the vertices (empty box at the origin when there are none).
    Bounds bounds() const;
    // An axis-aligned box of the given full size centred on the origin, 24 vertices with flat normals, one-sided.
    static std::shared_ptr<Mesh> Box(glm::vec3 size, std::string name = "Box");
};

}  // namespace engine
