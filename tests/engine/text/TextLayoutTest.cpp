/*
 * Checks how text is broken into lines and turned into positioned glyph quads inside a rectangle.
 * The tests call Lay, which refills the shared quads vector and returns the line count and the
 * bounds of the text block, so assertions on quads refer to the latest call. Expected widths come
 * from MeasureWidth on the same font rather than from fixed numbers, which keeps them independent
 * of the font's exact metrics. The y axis points up: a lower line has a smaller y.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "tests/engine/text/TestFont.h"

namespace {

using engine::text::HorizontalAlignment;
using engine::text::TextLayout;
using engine::text::TextStyle;
using engine::text::VerticalAlignment;
using engine::ui::Rect;

constexpr float EPS = 1e-3f;

class TextLayoutTest : public ::testing::Test {
protected:
    // Skipping here also skips the test body, so the tests may dereference font without a check.
    void SetUp() override {
        font = test_text::SharedFont();
        if (!font) GTEST_SKIP() << test_text::MISSING_FONT;
    }
    float Width(std::string_view text, float size = 60.0f) const { return TextLayout::MeasureWidth(*font, text, size); }
    TextLayout::Result Lay(std::string_view text, Rect rect, TextStyle style) {
        return layout.Layout(*font, text, rect, style, quads);
    }

    const engine::text::Font* font = nullptr;
    TextLayout layout;
    std::vector<engine::text::GlyphQuad> quads;
};

TEST_F(TextLayoutTest, OneLineIsCentredInItsRect) {
    const Rect rect{-300.0f, 100.0f, 600.0f, 200.0f};
    const auto result = Lay("TAP TO TOPPLE", rect, {.fontSize = 60.0f});
    EXPECT_EQ(result.lineCount, 1);
    EXPECT_EQ(quads.size(), 11u);  // spaces make no quad
    EXPECT_NEAR(result.bounds.width, Width("TAP TO TOPPLE"), EPS);
    EXPECT_NEAR(result.bounds.center().x, rect.center().x, EPS);
    EXPECT_NEAR(result.bounds.center().y, rect.center().y, EPS);
    // A single line is as tall as ascent minus descent; lineHeight counts only from one line to
    // the next.
    EXPECT_NEAR(result.bounds.height, (font->ascent() - font->descent()) * 60.0f, EPS);
    // Every glyph quad lies inside the line box widened by the field's padding (and a side bearing).
    const float pad = 0.2f * 60.0f;
    for (const auto& q : quads) {
        EXPECT_GE(q.rect.xMin(), result.bounds.xMin() - pad);
        EXPECT_LE(q.rect.xMax(), result.bounds.xMax() + pad);
        EXPECT_GE(q.rect.yMin(), result.bounds.yMin() - pad);
        EXPECT_LE(q.rect.yMax(), result.bounds.yMax() + pad);
    }
    // Left to right in reading order.
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].rect.x, quads[i - 1].rect.x);
}

TEST_F(TextLayoutTest, AlignmentsPutTheBlockAgainstTheirEdges) {
    const Rect rect{10.0f, 20.0f, 800.0f, 400.0f};
    const struct {
        HorizontalAlignment h;
        VerticalAlignment v;
    } cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top},
                 {HorizontalAlignment::Right, VerticalAlignment::Bottom},
                 {HorizontalAlignment::Center, VerticalAlignment::Middle}};
    for (const auto& c : cases) {
        const auto r = Lay("OK\nNEXT", rect, {.fontSize = 50.0f, .horizontal = c.h, .vertical = c.v});
        ASSERT_EQ(r.lineCount, 2);
        // Distance of the block from the edge or centre it is aligned to; zero means flush in each
        // case.
        const float x = c.h == HorizontalAlignment::Left    ? r.bounds.xMin() - rect.xMin()
                        : c.h == HorizontalAlignment::Right ? r.bounds.xMax() - rect.xMax()
                                                            : r.bounds.center().x - rect.center().x;
        const float y = c.v == VerticalAlignment::Top      ? r.bounds.yMax() - rect.yMax()
                        : c.v == VerticalAlignment::Bottom ? r.bounds.yMin() - rect.yMin()
                                                           : r.bounds.center().y - rect.center().y;
        EXPECT_NEAR(x, 0.0f, EPS);
        EXPECT_NEAR(y, 0.0f, EPS);
        // Two lines: one box of ascent minus descent plus one step of lineHeight. The wider line,
        // NEXT, sets the width.
        EXPECT_NEAR(r.bounds.height, (font->ascent() - font->descent() + font->lineHeight()) * 50.0f, EPS);
        EXPECT_NEAR(r.bounds.width, Width("NEXT", 50.0f), EPS);
    }
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    const float size = 60.0f;
    // Room for "TOPPLE" (and so for "TAP TO") but not for "TAP TO T".
    const Rect rect{0.0f, 0.0f, Width("TOPPLE", size) + 5.0f, 500.0f};
    // Guards the premise: if the T still fitted after TAP TO, the rect would be wider than the
    // case under test needs.
    ASSERT_GT(Width("TAP TO T", size), rect.width);
    const auto r = Lay("TAP TO TOPPLE", rect, {.fontSize = size});
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(quads.size(), 11u);
    EXPECT_NEAR(r.bounds.width, Width("TOPPLE", size), EPS);
    // "TAP TO" (five glyphs) on the first line, "TOPPLE" a line lower.
    const float halfLine = font->lineHeight() * size * 0.5f;
    // Indices count visible glyphs only: 4 is the O of TO and 5 the first T of TOPPLE. Half a line
    // separates the small differences between glyphs on one line from a real step down.
    EXPECT_NEAR(quads[4].rect.y, quads[0].rect.y, halfLine);
    EXPECT_GT(quads[4].rect.y - quads[5].rect.y, halfLine);

    // Text measured to fit exactly stays on one line; trailing spaces do not count.
    EXPECT_EQ(Lay("LEVEL FAILED", {0, 0, Width("LEVEL FAILED", size), 100}, {.fontSize = size}).lineCount, 1);
    EXPECT_EQ(Lay("LEVEL FAILED   ", {0, 0, Width("LEVEL FAILED", size), 100}, {.fontSize = size}).lineCount, 1);
    EXPECT_NEAR(Lay("AB  ", {0, 0, 1000, 100}, {.fontSize = size}).bounds.width, Width("AB", size), EPS);

    // Wider than the rect, with wrapping off: one line past the edges, still centred.
    const auto whole = Lay("TAP TO TOPPLE", rect, {.fontSize = size, .wrap = false});
    EXPECT_EQ(whole.lineCount, 1);
    EXPECT_NEAR(whole.bounds.center().x, rect.center().x, EPS);
}

TEST_F(TextLayoutTest, BreaksAWordWiderThanTheRectBetweenLetters) {
    const float size = 40.0f;
    // Room for three letters, so eight break into 3, 3 and 2.
    const Rect rect{0.0f, 0.0f, Width("WWW", size) + 1.0f, 500.0f};
    const auto r = Lay("WWWWWWWW", rect, {.fontSize = size});
    EXPECT_EQ(r.lineCount, 3);
    EXPECT_EQ(quads.size(), 8u);
    EXPECT_LE(r.bounds.width, rect.width);
    // A rect narrower than one glyph still shows every glyph, one a line, instead of looping or dropping them.
    const auto narrow = Lay("AB C", {0, 0, 1.0f, 10.0f}, {.fontSize = size});
    EXPECT_EQ(narrow.lineCount, 3);
    EXPECT_EQ(quads.size(), 3u);
}

TEST_F(TextLayoutTest, ExplicitBreaksEmptyLinesAndEmptyText) {
    const Rect rect{0.0f, 0.0f, 600.0f, 600.0f};
    // The empty line between the two breaks counts although it makes no quad.
    EXPECT_EQ(Lay("A\n\nB", rect, {.fontSize = 30.0f}).lineCount, 3);
    EXPECT_EQ(quads.size(), 2u);
    // CR LF is a single break, and the final break opens an empty third line.
    EXPECT_EQ(Lay("A\r\nB\n", rect, {.fontSize = 30.0f}).lineCount, 3);

    const auto empty = Lay("", rect, {.fontSize = 30.0f});
    // Empty text has no line at all, unlike the empty line between two breaks, yet its bounds
    // still sit at the rect's centre.
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(empty.bounds.center(), rect.center());
}

TEST_F(TextLayoutTest, SizeScalesTheLayoutAndBadBytesShowAsPlaceholders) {
    EXPECT_NEAR(Width("CLAIM x4", 96.0f), 2.0f * Width("CLAIM x4", 48.0f), EPS);
    // Kerning pulls a pair closer than its lone advances.
    EXPECT_LT(Width("AV", 100.0f), (font->GetGlyph(U'A').advance + font->GetGlyph(U'V').advance) * 100.0f);

    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    Lay("A\xFF"
        "B",
        {0, 0, 500, 100}, {.fontSize = 30.0f});
    ASSERT_EQ(quads.size(), 3u);
    const auto& placeholder = font->GetGlyph(engine::text::REPLACEMENT_CHARACTER);
    // Texture coordinates identify the glyph, so this shows that the bad byte drew the replacement
    // glyph rather than some other one.
    EXPECT_EQ(quads[1].uvLowerLeft, placeholder.uvLowerLeft);
}

}  // namespace
