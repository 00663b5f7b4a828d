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

    // The box around the vertices (empty box at the origin when there are none).
    Bounds bounds() const;
    // An axis-aligned box of the given full size centred on the origin, 24 vertices with flat normals.
    static std::shared_ptr<Mesh> Box(glm::vec3 size, std::string name = "Box");
};

}  // namespace engine
