/*
 * Checks the baking of a font file into an atlas of glyph fields, and the early baking on a worker
 * through FontPrefetch. The metric and atlas tests share one baked font and are skipped where the
 * font file is missing; the failure and prefetch tests load their own. A failed load must return
 * null, and one of a missing file must also log a warning. A prefetch serves a load of the same
 * options made while it lives, so the scopes in the prefetch tests matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "tests/engine/text/TestFont.h"

namespace {

using engine::text::Font;
using engine::text::FontPrefetch;
using engine::text::Glyph;

TEST(Font, MetricsAreInEmUnitsAndGlyphsDiffer) {
    const Font* font = test_text::SharedFont();
    if (!font) GTEST_SKIP() << test_text::MISSING_FONT;
    EXPECT_GT(font->ascent(), 0.6f);
    EXPECT_LT(font->ascent(), 1.2f);
    EXPECT_LT(font->descent(), 0.0f);
    // descent is negative, so subtracting it adds the part below the baseline; the small slack
    // absorbs float rounding.
    EXPECT_GE(font->lineHeight(), font->ascent() - font->descent() - 1e-6f);

    const Glyph& m = font->GetGlyph(U'M');
    const Glyph& i = font->GetGlyph(U'i');
    EXPECT_GT(m.advance, i.advance);
    EXPECT_TRUE(m.visible());
    // A capital sits on the baseline: its quad (field padding included) reaches below it by the padding only.
    EXPECT_LT(m.offset.y, 0.0f);
    EXPECT_GT(m.offset.y, -font->maxOutline() - 0.05f);
    EXPECT_GT(m.offset.y + m.size.y, 0.6f);

    const Glyph& space = font->GetGlyph(U' ');
    EXPECT_FALSE(space.visible());
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(&font->GetGlyph(U'\t'), &space);
}

TEST(Font, CodePointsNotBakedDrawAsQuestionMark) {
    const Font* font = test_text::SharedFont();
    if (!font) GTEST_SKIP() << test_text::MISSING_FONT;
    EXPECT_TRUE(font->HasGlyph(U'\u00D7'));
    // A CJK character, a control character and one above U+FFFF, so that neither low nor very high
    // values slip past the lookup.
    for (char32_t missing : {U'\u4E00', U'\x01', U'\U0001F3B2'}) {
        EXPECT_FALSE(font->HasGlyph(missing));
        EXPECT_EQ(&font->GetGlyph(missing), &font->GetGlyph(U'?'));
    }
}

// The field is the only thing the renderer reads: each glyph's texels must be its own, and the shape must be
// inside (above the edge value) where ink is and outside at the quad's border.
TEST(Font, AtlasHoldsEachGlyphsFieldInItsOwnRegion) {
    const Font* font = test_text::SharedFont();
    if (!font) GTEST_SKIP() << test_text::MISSING_FONT;
    const auto& atlas = font->atlas();
    ASSERT_EQ(atlas.pixels.size(), static_cast<std::size_t>(atlas.width * atlas.height));

    // Half-open in texels: x1 and y1 lie one past the last column and row.
    struct Box {
        int x0, y0, x1, y1;
    };
    // Turns texture coordinates back into texels. Adding 0.5 before the cast rounds to nearest, as
    // a product such as 36.9999 would otherwise be cut to 36. Row 0 is the top, so y0 comes from
    // the upper corner.
    const auto texels = [&](const Glyph& g) {
        return Box{static_cast<int>(g.uvLowerLeft.x * static_cast<float>(atlas.width) + 0.5f),
                   static_cast<int>(g.uvUpperRight.y * static_cast<float>(atlas.height) + 0.5f),
                   static_cast<int>(g.uvUpperRight.x * static_cast<float>(atlas.width) + 0.5f),
                   static_cast<int>(g.uvLowerLeft.y * static_cast<float>(atlas.height) + 0.5f)};
    };
    std::vector<Box> boxes;
    // Runs from ! to ~; space is left out because it draws nothing.
    for (char32_t c = U'!'; c < 0x7F; ++c) {
        const Box b = texels(font->GetGlyph(c));
        ASSERT_LT(b.x0, b.x1);
        ASSERT_LT(b.y0, b.y1);
        ASSERT_LE(b.x1, atlas.width);
        ASSERT_LE(b.y1, atlas.height);
        // Two boxes are apart if one ends at or before the start of the other on either axis, so
        // 10 to 20 and 20 to 30 may touch.
        for (const Box& o : boxes)
            EXPECT_TRUE(b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) << char(c) << " overlaps";
        boxes.push_back(b);
        // Border texels lie outside the shape.
        EXPECT_LT(atlas.at(b.x0, b.y0), 128) << char(c);
        EXPECT_LT(atlas.at(b.x1 - 1, b.y1 - 1), 128) << char(c);
    }
    // The vertical bar of 'I' is inside at the middle of its quad; the middle of 'O' is its hole.
    const Box bar = texels(font->GetGlyph(U'I'));
    // Asks for more than 160 rather than just above 128, so the bar has to be clearly inside.
    EXPECT_GT(atlas.at((bar.x0 + bar.x1) / 2, (bar.y0 + bar.y1) / 2), 160);
    const Box ring = texels(font->GetGlyph(U'O'));
    EXPECT_LT(atlas.at((ring.x0 + ring.x1) / 2, (ring.y0 + ring.y1) / 2), 128);
}

TEST(Font, MissingOrBrokenFileLogsAndGivesNoFont) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    Font::Options options;
    options.path = std::filesystem::path(::testing::TempDir()) / "no-such-font.ttf";
    EXPECT_EQ(Font::Load(options), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Font: cannot read " + options.path.string() + "; text is not drawn"));

    const std::vector<std::uint8_t> garbage(256, 0xAB);
    EXPECT_EQ(Font::FromBytes(garbage, options), nullptr);
    EXPECT_EQ(Font::FromBytes({}, options), nullptr);
    engine::Log::SetConsoleEnabled(true);
}

TEST(Font, APrefetchedBakeIsTakenByTheFirstLoadOfTheSameOptions) {
    Font::Options options;
    if (!std::filesystem::exists(options.path)) GTEST_SKIP() << test_text::MISSING_FONT;
    // Baked before the prefetch exists, so it is an independent reference for the comparison.
    const std::unique_ptr<Font> baked = Font::Load(options);
    ASSERT_TRUE(baked);
    std::unique_ptr<Font> early;
    {
        const FontPrefetch prefetch(options);
        EXPECT_TRUE(prefetch.active());
        // The refused temporary is destroyed right here and must not disturb the active one, which
        // the next load is meant to use.
        EXPECT_FALSE(FontPrefetch(options).active()) << "one prefetch at a time";
        early = Font::Load(options);
    }
    ASSERT_TRUE(early);
    EXPECT_EQ(early->atlas().pixels, baked->atlas().pixels);
    EXPECT_EQ(early->GetGlyph(U'W').uvUpperRight, baked->GetGlyph(U'W').uvUpperRight);
    EXPECT_EQ(early->Kerning(U'A', U'V'), baked->Kerning(U'A', U'V'));

    // Other options are baked as asked, not served from the prefetch.
    Font::Options smaller = options;
    smaller.bakeSize = 24.0f;
    const FontPrefetch prefetch(options);
    // Must bypass the waiting bake: a result served from it would have an atlas as large as that
    // of baked.
    const std::unique_ptr<Font> small = Font::Load(smaller);
    ASSERT_TRUE(small);
    EXPECT_LT(small->atlas().pixels.size(), baked->atlas().pixels.size());
}

TEST(Font, APrefetchOfAMissingFileWarnsWhenLoadedNotBefore) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    Font::Options options;
    options.path = std::filesystem::path(::testing::TempDir()) / "no-such-prefetched-font.ttf";
    const std::string warning = "Font: cannot read " + options.path.string() + "; text is not drawn";
    {
        const FontPrefetch prefetch(options);
        { const FontPrefetch untaken(Font::Options{}); }  // refused while the first lives, and harmless
        EXPECT_EQ(Font::Load(options), nullptr);
        // Exactly one line: the worker's failed read must not be logged in addition to the load's
        // own warning.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning));
    }
    {
        // One left untaken says nothing, and waits for its worker.
        const FontPrefetch untaken(options);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
