/*
 * Turns the object trees of the screen-space canvases into one list of triangles and the runs of
 * it that share a sprite texture. Build picks and sorts the root canvases, and AddObject walks
 * each tree depth first, so vertices are appended in painting order and later ones cover earlier
 * ones. For a graphic, _toScreen is set and UseTexture called before its first vertex: AddVertex
 * reads the one and counts into the run opened by the other. The results hold until the next Build
 * clears them.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/TextOutline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

namespace {

Color32 ToColor32(const Color& c) {
    return c.ToColor32();
}

}  // namespace

UiBatch::UiBatch(const text::Font* font, const Style& style) : _font(font), _style(style) {
    _vertices.reserve(4096);
    _calls.reserve(16);
    _order.reserve(16);
    _glyphs.reserve(256);
}

void UiBatch::SetSpriteTexture(const std::string& name, std::uint32_t texture) {
    if (texture == 0) {
        _sprites.erase(name);
        // Forgetting the report lets a later Build name the sprite as missing again, so that it
        // can be asked for once more.
        _reportedMissing.erase(name);
    } else {
        _sprites[name] = texture;
    }
}

std::uint32_t UiBatch::SpriteTexture(const std::string& name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? 0 : it->second;
}

void UiBatch::Build(std::span<ui::Canvas* const> canvases) {
    _vertices.clear();
    _calls.clear();
    _newMissing.clear();
    _order.clear();
    for (ui::Canvas* canvas : canvases) {
        if (!canvas || canvas->isDestroyed() || !canvas->isActiveAndEnabled()) continue;
        // A nested canvas is reached as a child of its root by AddObject; adding it here as well
        // would draw it twice.
        if (canvas->renderMode() == ui::Canvas::RenderMode::WorldSpace || !canvas->isRootCanvas()) continue;
        _order.push_back(canvas);
    }
    // Stable: among equal orders the later enabled canvas is drawn later, on top.
    std::stable_sort(_order.begin(), _order.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (const ui::Canvas* canvas : _order) AddObject(canvas->gameObject());
}

void UiBatch::AddObject(const GameObject& object) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    for (int i = 0; i < object.componentCount(); ++i) {
        const Component& component = object.GetComponentAt(i);
        if (component.isDestroyed() || !component.isActiveAndEnabled()) continue;
        const auto* image = dynamic_cast<const ui::Image*>(&component);
        const auto* text = image ? nullptr : dynamic_cast<const ui::Text*>(&component);
        if (!image && !text) continue;
        const ui::Graphic& graphic = image ? static_cast<const ui::Graphic&>(*image) : *text;
        const Color color = Tint(object, graphic.color());
        // Tested after the tint, which can lower the alpha. The negated form also drops a NaN
        // alpha, and a hidden image's sprite is not reported missing.
        if (!(color.a > 0.0f)) continue;
        _toScreen = object.transform().localToWorldMatrix();
        if (image)
            AddImage(*image, color);
        else
            AddText(*text, color);
    }
    for (const Transform* child : object.transform().children()) AddObject(child->gameObject());
}

// Not interactable wins over pressed. It pulls the colour towards its grey by disabledGrey: pure
// red has grey 0.3, so with 0.7 red becomes 0.3 + 0.7 * 0.3 = 0.51 and green and blue 0.3 - 0.3 *
// 0.3 = 0.21.
Color UiBatch::Tint(const GameObject& object, Color color) const {
    const ui::Button* button = object.GetComponent<ui::Button>();
    if (!button || !button->isActiveAndEnabled()) return color;
    if (!button->interactable()) {
        const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        const float k = _style.disabledGrey;
        return {grey + (color.r - grey) * (1.0f - k), grey + (color.g - grey) * (1.0f - k),
                grey + (color.b - grey) * (1.0f - k), color.a * _style.disabledAlpha};
    }
    if (button->isPressed()) {
        const float s = _style.pressedShade;
        return {color.r * s, color.g * s, color.b * s, color.a};
    }
    return color;
}

void UiBatch::AddImage(const ui::Image& image, const Color& color) {
    const ui::Rect r = image.rectTransform().rect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    std::uint32_t texture = 0;
    bool placeholder = false;
    if (!image.sprite().empty()) {
        texture = SpriteTexture(image.sprite());
        placeholder = texture == 0;
        if (placeholder && !_reportedMissing.contains(std::string_view(image.sprite()))) {
            _reportedMissing.insert(image.sprite());
            _newMissing.push_back(image.sprite());
        }
    }
    // A placeholder keeps only the alpha of the image's colour, so a disabled button's fade shows
    // on it but a pressed button's shade does not.
    const Color32 c = ToColor32(placeholder ? _style.placeholder * Color(1, 1, 1, color.a) : color);
    const UiShade shade = texture ? UiShade::Sprite : UiShade::Solid;
    UseTexture(texture);
    // At most half the shorter side, or the inner grid lines of RoundedRect would cross. A panel
    // 40 high takes 20 instead of 28, and its middle row has no height, so Quad drops it.
    const float radius = std::min(_style.cornerRadius, 0.5f * std::min(r.width, r.height));

    switch (image.type()) {
        case ui::Image::Type::Filled: {
            const float amount = image.fillAmount();
            // The run that UseTexture may have opened just above can stay empty, so the drawing
            // loop has to accept a vertexCount of 0.
            if (amount <= 0.0f) return;
            // The texture coordinates are cut along with the quad, so a sprite is revealed rather
            // than squeezed: a bar of 200 by 50 at 0.25 draws 50 by 50 with u from 0 to 0.25.
            if (r.width >= 2.0f * r.height) {
                Quad({r.x, r.y, r.width * amount, r.height}, {0, 0}, {amount, 1}, c, shade);
            } else if (r.height >= 2.0f * r.width) {
                Quad({r.x, r.y, r.width, r.height * amount}, {0, 0}, {1, amount}, c, shade);
            } else if (texture) {
                RadialFill(r, amount, c, UiShade::Sprite, 0.0f);
            } else {
                RadialFill(r, amount, c, UiShade::Disc, 1.0f - _style.ringThickness);
            }
            return;
        }
        case ui::Image::Type::Sliced:
            if (texture)
                Quad(r, {0, 0}, {1, 1}, c, shade);
            else
                RoundedRect(r, radius, c);
            return;
        case ui::Image::Type::Simple:
        case ui::Image::Type::Tiled:
            if (placeholder)
                RoundedRect(r, radius, c);
            else
                Quad(r, {0, 0}, {1, 1}, c, shade);
            return;
    }
}

void UiBatch::AddText(const ui::Text& text, const Color& color) {
    if (!_font || text.text().empty()) return;
    const ui::Rect r = text.rectTransform().rect();
    const float size = static_cast<float>(text.fontSize());
    text::TextStyle style{.fontSize = size};
    switch (text.alignment()) {
        case ui::Text::Alignment::Left:
            style.horizontal = text::HorizontalAlignment::Left;
            break;
        case ui::Text::Alignment::Center:
            style.horizontal = text::HorizontalAlignment::Center;
            break;
        case ui::Text::Alignment::Right:
            style.horizontal = text::HorizontalAlignment::Right;
            break;
    }
    _layout.Layout(*_font, text.text(), r, style, _glyphs);
    if (_glyphs.empty()) return;
    // Glyphs sample the font atlas, not the sprite texture, so text fits into whatever run is
    // open.
    UseTexture(0);
    const auto* outline = text.gameObject().GetComponent<text::TextOutline>();
    // Outlines first, all of them, so that one glyph's outline never covers its neighbour's fill.
    if (outline && outline->isActiveAndEnabled() && outline->width() > 0.0f) {
        // Width relative to the font size: 3 at size 30 is 0.1 em, capped at maxOutline.
        // Multiplying by distancePerEm below turns it into the distance the shader widens the
        // glyph by.
        const float em = std::min(outline->width() / size, _font->maxOutline());
        const Color32 oc = ToColor32(outline->color() * Color(1, 1, 1, color.a));
        for (const text::GlyphQuad& g : _glyphs)
            Quad(g.rect, g.uvLowerLeft, g.uvUpperRight, oc, UiShade::Glyph, em * _font->distancePerEm());
    }
    const Color32 c = ToColor32(color);
    for (const text::GlyphQuad& g : _glyphs) Quad(g.rect, g.uvLowerLeft, g.uvUpperRight, c, UiShade::Glyph);
}

// A run opened with 0 can still take a texture, as the vertices already in it do not sample one. A
// solid panel, sprite 7, text and sprite 7 again share one run; sprite 9 after them opens a
// second.
void UiBatch::UseTexture(std::uint32_t texture) {
    if (_calls.empty() || (texture != 0 && _calls.back().texture != 0 && _calls.back().texture != texture)) {
        _calls.push_back({static_cast<std::uint32_t>(_vertices.size()), 0, texture});
    } else if (texture != 0) {
        _calls.back().texture = texture;
    }
}

// Needs an open run, since the vertex is counted into _calls.back(). Depth and w are dropped, so
// _toScreen is taken to be affine.
void UiBatch::AddVertex(glm::vec2 local, glm::vec2 uv, Color32 color, UiShade shade, float param) {
    const glm::vec4 p = _toScreen * glm::vec4(local, 0.0f, 1.0f);
    _vertices.push_back({glm::vec2(p), uv, color, static_cast<float>(shade), param});
    ++_calls.back().vertexCount;
}

void UiBatch::Quad(const ui::Rect& r, glm::vec2 uv0, glm::vec2 uv1, Color32 color, UiShade shade, float param) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const glm::vec2 a(r.xMin(), r.yMin()), b(r.xMax(), r.yMin()), c(r.xMax(), r.yMax()), d(r.xMin(), r.yMax());
    const glm::vec2 ua(uv0.x, uv0.y), ub(uv1.x, uv0.y), uc(uv1.x, uv1.y), ud(uv0.x, uv1.y);
    AddVertex(a, ua, color, shade, param);
    AddVertex(b, ub, color, shade, param);
    AddVertex(c, uc, color, shade, param);
    AddVertex(a, ua, color, shade, param);
    AddVertex(c, uc, color, shade, param);
    AddVertex(d, ud, color, shade, param);
}

void UiBatch::RoundedRect(const ui::Rect& r, float radius, Color32 color) {
    // Nine patches over a grid whose disc coordinates run -1..0 in the left and bottom corners, 0 across the
    // middle and 0..1 in the right and top ones: the corners become quarter discs, the edges stay straight.
    const float xs[4] = {r.xMin(), r.xMin() + radius, r.xMax() - radius, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + radius, r.yMax() - radius, r.yMax()};
    // Serves both axes. Along the middle column u is 0, so the distance from the disc's centre is
    // just |v| and reaches 1 exactly on the top and bottom edges.
    const float us[4] = {-1.0f, 0.0f, 0.0f, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(ui::Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}), {us[i], us[j]}, {us[i + 1], us[j + 1]},
                 color, UiShade::Disc);
}

// Fans triangles from the centre to the rectangle's edge, with an extra vertex at each corner
// passed, since a straight line between two sides would cut the corner off. A square at 0.25 gets
// two triangles: from the top to the corner at 45 degrees, and on to 90.
void UiBatch::RadialFill(const ui::Rect& r, float amount, Color32 color, UiShade shade, float param) {
    const glm::vec2 centre = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    // Angles run clockwise from straight up; the fan's rim follows the rectangle's edge through its corners.
    const auto rim = [&](float angle) {
        const glm::vec2 dir(std::sin(angle), std::cos(angle));
        // Distances along dir to the vertical and horizontal sides; the nearer is the rim. A
        // direction parallel to a side never meets it, hence infinity.
        const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY;
        const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY;
        return centre + dir * std::min(tx, ty);
    };
    const auto uvOf = [&](glm::vec2 p) {
        return shade == UiShade::Disc ? (p - centre) / half : (p - r.min()) / r.size();
    };
    constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
    const float end = TWO_PI * std::min(amount, 1.0f);
    // Angle from straight up to the top right corner. A square has 45 degrees and so stops at 45,
    // 135, 225 and 315; they must ascend, as fanTo continues from the last point.
    const float corner = std::atan2(half.x, half.y);
    const float stops[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                            TWO_PI - corner};
    // The rim lies on the rectangle, outside a ring's circle, so the fan covers the ring's sector whole.
    glm::vec2 previous = rim(0.0f);
    const auto fanTo = [&](float angle) {
        const glm::vec2 p = rim(angle);
        AddVertex(centre, uvOf(centre), color, shade, param);
        AddVertex(previous, uvOf(previous), color, shade, param);
        AddVertex(p, uvOf(p), color, shade, param);
        previous = p;
    };
    for (float stop : stops)
        if (stop < end) fanTo(stop);
    fanTo(end);
}

}  // namespace engine::render
