/*
 * Places the glyphs of a UTF-8 text as textured quads inside a rectangle, and measures text set on
 * one line. Layout() decodes the text into _codepoints, lets BreakLines() cut that into _lines,
 * and then walks the lines from top to bottom, emitting quads and growing the bounds. A line is a
 * half-open range of indices into _codepoints with its width. Both vectors are scratch storage
 * overwritten by each Layout() call, so one object cannot serve two calls at once.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/text/Utf8.h"

namespace engine::text {

namespace {

bool IsSpace(char32_t c) noexcept {
    return c == U' ' || c == U'\t';
}

// The pen advance of c followed by next (0: none), kerning included, in em.
float Advance(const Font& font, char32_t c, char32_t next) noexcept {
    return font.GetGlyph(c).advance + (next ? font.Kerning(c, next) : 0.0f);
}

}  // namespace

float TextLayout::MeasureWidth(const Font& font, std::string_view text, float fontSize) {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = DecodeUtf8(text, pos);
        if (c == U'\n' || c == U'\r') continue;
        // A glyph is added one step late, when its successor is known and the kerning between them
        // can be included. The last one is added after the loop. Trailing spaces count here,
        // unlike in the line widths of BreakLines().
        if (previous) width += Advance(font, previous, c);
        previous = c;
    }
    if (previous) width += Advance(font, previous, 0);
    return width * fontSize;
}

// Adds at least one line, even for no code points, and Layout() relies on this when it subtracts
// one from the line count. A final '\n' adds an empty line after it.
void TextLayout::BreakLines(const Font& font, float fontSize, float maxWidth) {
    _lines.clear();
    // A hair of tolerance so that text measured to fit exactly is not broken by rounding.
    const float limit = maxWidth + fontSize * 1e-4f;
    const std::size_t count = _codepoints.size();
    std::size_t begin = 0;
    while (true) {
        float pen = 0.0f;
        float width = 0.0f;               // up to the last non-space glyph
        std::size_t lastVisible = begin;  // one past the last non-space glyph
        std::size_t breakAt = begin;      // one past the last word followed by a space (begin: none yet)
        float breakWidth = 0.0f;
        std::size_t i = begin;
        bool hardBreak = false;
        for (; i < count; ++i) {
            const char32_t c = _codepoints[i];
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            const char32_t next = i + 1 < count && _codepoints[i + 1] != U'\n' ? _codepoints[i + 1] : 0;
            if (IsSpace(c)) {
                // Spaces at the start of a line move the pen but offer no place to break, since
                // nothing visible precedes them.
                if (lastVisible > begin) {
                    breakAt = lastVisible;
                    breakWidth = width;
                }
                pen += Advance(font, c, next) * fontSize;
                continue;
            }
            // The glyph's own advance without kerning towards a neighbour that may move to the next line.
            const float end = pen + font.GetGlyph(c).advance * fontSize;
            // The first visible glyph of a line is accepted even if it is too wide, so each line
            // takes in at least one glyph and the loop moves on.
            if (end > limit && lastVisible > begin) {
                if (breakAt > begin) {
                    // With every advance 10 and a width of 40, "ab cd" overflows at 'd', which
                    // would end at 50. The line becomes "ab" with width 20, and the next one
                    // starts at 'c'.
                    _lines.push_back({begin, breakAt, breakWidth});
                } else {
                    // No space has been passed, so the word is cut before the glyph that
                    // overflowed: "abcde" at width 40 gives "abcd", then "e".
                    _lines.push_back({begin, i, width});
                    breakAt = i;
                }
                break;
            }
            pen += Advance(font, c, next) * fontSize;
            width = end;
            lastVisible = i + 1;
        }
        if (i >= count || hardBreak) {
            _lines.push_back({begin, lastVisible, width});
            if (i >= count) return;
            // Skips the '\n' itself. Spaces after it are kept as indentation, while those at a
            // wrap are dropped below.
            begin = i + 1;
            continue;
        }
        begin = breakAt;
        // Spaces at a wrap vanish; text always follows them, else the glyph that overflowed would not exist.
        while (IsSpace(_codepoints[begin])) ++begin;
    }
}

TextLayout::Result TextLayout::Layout(const Font& font, std::string_view text, const ui::Rect& rect,
                                      const TextStyle& style, std::vector<GlyphQuad>& quads) {
    quads.clear();
    _codepoints.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8(text, pos);
        // Dropping '\r' makes "\r\n" count as a single break.
        if (c != U'\r') _codepoints.push_back(c);
    }
    Result result;
    if (_codepoints.empty()) {
        result.bounds = ui::Rect{rect.center().x, rect.center().y, 0.0f, 0.0f};
        return result;
    }
    const float size = style.fontSize;
    // No glyph can end beyond an infinite width, so without wrapping only '\n' breaks lines.
    BreakLines(font, size, style.wrap ? rect.width : std::numeric_limits<float>::infinity());

    const float lineHeight = font.lineHeight() * style.lineSpacing * size;
    const float ascent = font.ascent() * size;
    const float descent = font.descent() * size;
    // descent is negative, so subtracting it adds height. With ascent 12, descent -3 and line
    // height 17, three lines take 15 + 34 = 49.
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(_lines.size() - 1);
    float top = rect.yMax();
    if (style.vertical == VerticalAlignment::Middle) top = rect.center().y + blockHeight * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = rect.yMin() + blockHeight;

    result.lineCount = static_cast<int>(_lines.size());
    glm::vec2 min(std::numeric_limits<float>::max());
    glm::vec2 max(std::numeric_limits<float>::lowest());
    for (std::size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        float x = rect.xMin();
        if (style.horizontal == HorizontalAlignment::Center) x = rect.center().x - line.width * 0.5f;
        if (style.horizontal == HorizontalAlignment::Right) x = rect.xMax() - line.width;
        // The bounds grow by each line's box rather than by its quads, so the field's padding does
        // not count and lines without visible glyphs do.
        min = glm::min(min, glm::vec2(x, baseline + descent));
        max = glm::max(max, glm::vec2(x + line.width, baseline + ascent));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = _codepoints[i];
            const Glyph& glyph = font.GetGlyph(c);
            if (glyph.visible()) {
                const glm::vec2 corner = glm::vec2(x, baseline) + glyph.offset * size;
                quads.push_back({ui::Rect{corner.x, corner.y, glyph.size.x * size, glyph.size.y * size},
                                 glyph.uvLowerLeft, glyph.uvUpperRight});
            }
            // The last glyph of a line gets no kerning towards the next line, which matches how
            // BreakLines() measured the width used for the alignment.
            x += Advance(font, c, i + 1 < line.end ? _codepoints[i + 1] : 0) * size;
        }
    }
    result.bounds = ui::Rect::MinMax(min, max);
    return result;
}

}  // namespace engine::text
