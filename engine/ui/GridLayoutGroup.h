#pragma once
// Arranges the active children of its object in rows: fixed cell size and spacing, a given number of columns,
// filled left to right from the top, each row centred in the element. Lays out when it starts and whenever the
// number of children changes.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class GridLayoutGroup final : public engine::Component {
public:
    GridLayoutGroup() = default;

    glm::vec2 cellSize() const noexcept { return _cellSize; }
    // Both components positive, else ArgumentOutOfRangeError("cellSize").
    void setCellSize(glm::vec2 size);
    glm::vec2 spacing() const noexcept { return _spacing; }
    void setSpacing(glm::vec2 spacing) noexcept { _spacing = spacing; }
    int columns() const noexcept { return _columns; }
    // At least 1, else ArgumentOutOfRangeError("columns").
    void setColumns(int columns);

    // Places every active child now: centre anchors and pivot, the cell size, its place in the grid.
    void SetLayout();

    void Start() override { SetLayout(); }
    void LateUpdate() override;

private:
    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f};
    int _columns = 1;
    int _laidOutChildren = -1;
};

}  // namespace engine::ui
