/*
 * Places the active children in list order, so an inactive child leaves no gap. SetLayout records
 * the child count and LateUpdate lays out again only when that count differs; after a change of
 * cell size, spacing, columns or a child's active state, call SetLayout.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::setCellSize(glm::vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) throw ArgumentOutOfRangeError("cellSize");
    _cellSize = size;
}

void GridLayoutGroup::setColumns(int columns) {
    if (columns < 1) throw ArgumentOutOfRangeError("columns");
    _columns = columns;
}

void GridLayoutGroup::SetLayout() {
    const std::vector<Transform*>& children = transform().children();
    int active = 0;
    for (const Transform* child : children)
        if (child->gameObject().activeSelf()) ++active;
    const glm::vec2 pitch = _cellSize + _spacing;
    // Rounds up: 7 active children in 3 columns take 3 rows.
    const int rows = (active + _columns - 1) / _columns;
    const float top = (static_cast<float>(rows) - 1.0f) * pitch.y * 0.5f;
    int placed = 0;
    for (Transform* child : children) {
        if (!child->gameObject().activeSelf()) continue;
        const int row = placed / _columns;
        const int column = placed % _columns;
        // The last row may be short: with 7 children in 3 columns, row 2 holds min(3, 7 - 6) = 1,
        // so left is 0 and the single cell sits in the centre.
        const int inRow = std::min(_columns, active - row * _columns);
        const float left = -(static_cast<float>(inRow) - 1.0f) * pitch.x * 0.5f;
        RectTransform& rect = RectTransform::On(child->gameObject());
        rect.setAnchorMin(glm::vec2(0.5f));
        rect.setAnchorMax(glm::vec2(0.5f));
        rect.setPivot(glm::vec2(0.5f));
        rect.setSizeDelta(_cellSize);
        rect.setAnchoredPosition(
            {left + static_cast<float>(column) * pitch.x, top - static_cast<float>(row) * pitch.y});
        ++placed;
    }
    // Inactive children count here too, because LateUpdate compares with the size of the whole
    // list.
    _laidOutChildren = static_cast<int>(children.size());
}

void GridLayoutGroup::LateUpdate() {
    if (static_cast<int>(transform().children().size()) != _laidOutChildren) SetLayout();
}

}  // namespace engine::ui
