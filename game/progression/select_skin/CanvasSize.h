#pragma once
// Width and height of one page of the scene's canvas, in canvas units: the unit of all page arithmetic.
#include <glm/vec2.hpp>

namespace clackway {

struct CanvasSize {
    float width = 0;
    float height = 0;

    CanvasSize() = default;
    CanvasSize(float w, float h) : width(w), height(h) {}
    explicit CanvasSize(glm::vec2 size) : width(size.x), height(size.y) {}
};

}  // namespace clackway
