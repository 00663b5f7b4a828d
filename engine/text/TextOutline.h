#pragma once
// An outline around the glyphs of the UI Text on the same object, so that labels stay legible over the 3D scene.
// The width is in the text's own (canvas) units; the font's field bounds it (about a sixth of the font size).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::text {

class TextOutline final : public engine::Component {
public:
    TextOutline() = default;

    const Color& color() const noexcept { return _color; }
    void setColor(const Color& color) noexcept { _color = color; }
    float width() const noexcept { return _width; }
    // Negative or NaN reads as no outline.
    void setWidth(float width) noexcept { _width = width > 0.0f ? width : 0.0f; }

private:
    Color _color = Color::Black();
    float _width = 4.0f;
};

}  // namespace engine::text
