#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size (y up, as on the screen).
#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float xMin() const noexcept { return x; }
    float yMin() const noexcept { return y; }
    float xMax() const noexcept { return x + width; }
    float yMax() const noexcept { return y + height; }
    glm::vec2 min() const noexcept { return {x, y}; }
    glm::vec2 max() const noexcept { return {x + width, y + height}; }
    glm::vec2 size() const noexcept { return {width, height}; }
    glm::vec2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lower edges included, upper edges excluded, so that rectangles side by side never both contain a point.
    bool Contains(glm::vec2 p) const noexcept { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
