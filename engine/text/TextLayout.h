#pragma once
// Lays a UTF-8 string out in a rectangle: lines broken at spaces when a word would cross the rectangle's width
// (a word wider than the whole width is broken between letters), explicit '\n' breaks, and the block aligned
// horizontally and vertically. Units are the caller's (canvas units for the UI): fontSize is the em size in them.
// The scratch storage is kept between calls, so laying out every frame allocates nothing once warm.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"
#include "engine/ui/Rect.h"

namespace engine::text {

enum class HorizontalAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };

// How a text is set.
struct TextStyle {
    float fontSize = 14.0f;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    // Break lines at the rectangle's width; false keeps every '\n'-separated line whole.
    bool wrap = true;
    // A multiple of the font's line height.
    float lineSpacing = 1.0f;
};

// One visible glyph placed: its quad (field padding included) and the atlas coordinates of its corners.
struct GlyphQuad {
    ui::Rect rect;
    glm::vec2 uvLowerLeft{0.0f};
    glm::vec2 uvUpperRight{0.0f};
};

class TextLayout {
public:
    // Where the laid-out text ended up: the union of its lines' boxes (ascent to descent, pen start to the last
    // glyph's advance, trailing spaces not counted) and the number of lines.
    struct Result {
        ui::Rect bounds;
        int lineCount = 0;
    };

    // Fills `quads` (cleared first, its capacity kept) with the visible glyphs of `text` laid out in `rect`.
    Result Layout(const Font& font, std::string_view text, const ui::Rect& rect, const TextStyle& style,
                  std::vector<GlyphQuad>& quads);
    // The width of the text set on one line (line breaks ignored), in the units of fontSize.
    static float MeasureWidth(const Font& font, std::string_view text, float fontSize);

private:
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.0f;
    };

    void BreakLines(const Font& font, float fontSize, float maxWidth);

    std::vector<char32_t> _codepoints;
    std::vector<Line> _lines;
};

}  // namespace engine::text
