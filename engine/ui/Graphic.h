#pragma once
// Base of the visible UI elements: a colour, and whether the element catches pointer events (raycastTarget).
// Adds a RectTransform to its object if it has none; drawn by the renderer, hit-tested headless.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public engine::Component {
public:
    Graphic();

    const Color& color() const noexcept { return _color; }
    void setColor(const Color& color) noexcept { _color = color; }
    // True by default; false lets pointer events pass through to what lies below.
    bool raycastTarget() const noexcept { return _raycastTarget; }
    void setRaycastTarget(bool value) noexcept { _raycastTarget = value; }

    RectTransform& rectTransform() const { return *_rect; }
    // The nearest Canvas at or above this object, or null.
    Canvas* canvas() const;

private:
    RectTransform* _rect;
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine::ui
