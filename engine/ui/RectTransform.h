#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by anchors (fractions of the parent),
// a pivot (fraction of itself), an anchored position and a size delta, in canvas units. The object's Transform
// carries the pivot's position, so under a screen-space canvas world coordinates are screen pixels.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform final : public engine::Component {
public:
    RectTransform() = default;

    // The object's RectTransform, added if it has none.
    static RectTransform& On(GameObject& object);

    glm::vec2 anchorMin() const noexcept { return _anchorMin; }
    glm::vec2 anchorMax() const noexcept { return _anchorMax; }
    glm::vec2 pivot() const noexcept { return _pivot; }
    glm::vec2 sizeDelta() const noexcept { return _sizeDelta; }
    // Each keeps the anchored positions of this element and of the elements below it.
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setPivot(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);
    // Anchors at both corners of the parent with no size delta: fills the parent.
    void Stretch();

    // The pivot's position relative to the anchors' reference point (derived from the Transform).
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);

    // The element's size and its rectangle relative to its own pivot, in its local units.
    glm::vec2 size() const;
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world coordinates (screen pixels under a screen-space
    // canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The world corners' bounding rectangle (x, y).
    Rect worldRect() const;
    // Whether the screen point lies on the element's rectangle (lower edges included, upper excluded).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;

private:
    glm::vec2 AnchorReference() const;
    template <typename F>
    void ChangeLayout(F&& change);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine::ui
