#pragma once
// The UI as triangles: every enabled screen-space canvas in drawing order (lower sorting order first; among equal
// orders the earlier enabled), each canvas's graphics in hierarchy order, into one vertex list with the runs that
// share a sprite texture. Pure CPU, so what the UI draws is testable headless; UiRenderer uploads and draws it.
//
// How images look without sprite art: Simple and Tiled a plain rectangle; Sliced a rounded panel; Filled along the
// long side for bars (twice as long as high, or the other way) and, for the rest, as a ring that fills clockwise
// from the top (the countdown ring). A sprite name with a registered texture draws that texture; a name without one
// draws a neutral placeholder panel. Buttons tint the graphics on their own object: pressed darker, not
// interactable greyed out.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Color.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::render {

// How the UI shader colours a triangle.
enum class UiShade : std::int32_t {
    Solid = 0,   // the vertex colour
    Sprite = 1,  // the draw call's sprite texture times the colour
    Glyph = 2,   // the font atlas's distance field, widened by `param` (outlines)
    Disc = 3,    // a disc of radius 1 around uv = 0, with a hole of radius `param` (0: none)
};

// One corner of a UI triangle, as the shader reads it.
struct UiVertex {
    // Screen pixels, y up.
    glm::vec2 position{0.0f};
    // Texture coordinates (atlas or sprite), or the shape's own coordinates for Disc.
    glm::vec2 uv{0.0f};
    Color32 color;
    float shade = 0.0f;
    float param = 0.0f;
};

// A run of triangles drawn with one sprite texture bound (0: none needed).
struct UiDrawCall {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t texture = 0;
};

class UiBatch {
public:
    // The built-in look, in canvas units where it is a length.
    struct Style {
        float cornerRadius = 28.0f;
        // Of a sprite-less radial fill, as a fraction of its radius.
        float ringThickness = 0.16f;
        Color placeholder{0.62f, 0.64f, 0.68f, 1.0f};
        // Colour factors of a pressed button, and the grey of one that is not interactable.
        float pressedShade = 0.75f;
        float disabledGrey = 0.7f;
        float disabledAlpha = 0.6f;
    };

    // Text is skipped when font is null (no font could be loaded).
    UiBatch(const text::Font* font, const Style& style);
    explicit UiBatch(const text::Font* font) : UiBatch(font, Style{}) {}

    // The texture drawn for images whose sprite has this name (the thumbnails' hook); 0 removes it.
    void SetSpriteTexture(const std::string& name, std::uint32_t texture);
    // The texture registered for the name, or 0.
    std::uint32_t SpriteTexture(const std::string& name) const;

    // Rebuilds the triangles from the canvases (the UI system's list: enabled canvases, in enabling order).
    void Build(std::span<ui::Canvas* const> canvases);
    const std::vector<UiVertex>& vertices() const noexcept { return _vertices; }
    const std::vector<UiDrawCall>& drawCalls() const noexcept { return _calls; }
    const Style& style() const noexcept { return _style; }
    // Sprite names met for the first time in the last Build with no texture registered (each name is reported
    // once, so that a name nobody can supply costs nothing later).
    const std::vector<std::string>& newMissingSprites() const noexcept { return _newMissing; }

private:
    void AddObject(const GameObject& object);
    void AddImage(const ui::Image& image, const Color& color);
    void AddText(const ui::Text& text, const Color& color);
    Color Tint(const GameObject& object, Color color) const;

    void AddVertex(glm::vec2 local, glm::vec2 uv, Color32 color, UiShade shade, float param);
    void Quad(const ui::Rect& r, glm::vec2 uv0, glm::vec2 uv1, Color32 color, UiShade shade, float param = 0.0f);
    void RoundedRect(const ui::Rect& r, float radius, Color32 color);
    void RadialFill(const ui::Rect& r, float amount, Color32 color, UiShade shade, float param);
    // Starts a new draw call when the texture differs from the one bound (0 fits any).
    void UseTexture(std::uint32_t texture);

    const text::Font* _font;
    Style _style;
    std::unordered_map<std::string, std::uint32_t> _sprites;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> _reportedMissing;
    std::vector<std::string> _newMissing;
    std::vector<UiVertex> _vertices;
    std::vector<UiDrawCall> _calls;
    std::vector<ui::Canvas*> _order;
    std::vector<text::GlyphQuad> _glyphs;
    text::TextLayout _layout;
    // The transform of the graphic being added: its local units to screen pixels.
    glm::mat4 _toScreen{1.0f};
};

}  // namespace engine::render
