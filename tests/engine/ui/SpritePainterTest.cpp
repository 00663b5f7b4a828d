/*
 * Paints small pictures and reads single pixels back, then checks the library that stores such
 * pictures by key. Shapes are given in fractions of the picture, and Finish turns what was painted
 * into RGBA bytes with the bottom row first. The library half covers replacing a picture, refusing
 * malformed ones and the list of requested keys. Sample points are chosen well inside or outside a
 * shape, except where the soft edge itself is tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpritePainter.h"

namespace {

using engine::Color;
using engine::ui::SpriteImage;
using engine::ui::SpriteLibrary;
using engine::ui::SpritePainter;

// Alpha of the pixel at (x, y), y from the bottom row.
int Alpha(const SpriteImage& image, int x, int y) {
    // Four bytes per pixel with alpha last: (32, 32) in a 64-wide picture is byte (32 * 64 + 32) *
    // 4 + 3 = 8323.
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4 + 3];
}

TEST(SpritePainterTest, ShapesCoverTheirInsideWithASoftEdgeAndLeaveTheRestClear) {
    SpritePainter painter(64, 64);
    painter.Disc({0.5f, 0.5f}, 0.24f, Color::White());
    const SpriteImage image = painter.Finish();
    ASSERT_EQ(image.rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(Alpha(image, 32, 32), 255);
    EXPECT_EQ(Alpha(image, 2, 2), 0);
    // The rim at radius 15.4 px: the pixel astride it is partly covered.
    const int rim = Alpha(image, 47, 32);
    // The rim crosses this pixel at 47.36, covering roughly a third of it; the wide bounds only
    // demand a partial value, not one particular smoothing formula.
    EXPECT_GT(rim, 40);
    EXPECT_LT(rim, 215);
}

TEST(SpritePainterTest, RowsRunBottomToTopAndAnArcCoversOnlyItsSweep) {
    SpritePainter painter(64, 64);
    // A quarter arc from twelve o'clock to three, clockwise: the upper right.
    painter.Ring({0.5f, 0.5f}, 0.3f, 0.45f, Color::White(), 0.0f, 90.0f);
    const SpriteImage image = painter.Finish();
    const int ring = 24;  // 0.375 of 64 px from the centre
    // The ring spans 19.2 to 28.8 px from the centre, and 17 px both ways is about 24 px out,
    // mid-band. The same distance in the other quadrants proves that the sweep, not the radius,
    // leaves them clear.
    EXPECT_EQ(Alpha(image, 32 + 17, 32 + 17), 255) << "upper right (row index grows upward)";
    EXPECT_EQ(Alpha(image, 32 - 17, 32 - 17), 0) << "lower left";
    EXPECT_EQ(Alpha(image, 32 - 17, 32 + 17), 0) << "upper left";
    EXPECT_EQ(Alpha(image, 32 + 17, 32 - 17), 0) << "lower right";
    EXPECT_EQ(Alpha(image, 32, 32), 0) << "the hole";
    // Six rows above the centre line, to stay clear of the soft cut where the arc ends at three
    // o'clock.
    EXPECT_EQ(Alpha(image, 32 + ring, 32 + 6), 255);
}

TEST(SpritePainterTest, LaterShapesLayOverEarlierOnesAndClearPixelsBorrowANeighboursColour) {
    SpritePainter painter(16, 16);
    // Fills columns 0 to 7 of 16, so column 8 is the first clear one; the triangle's legs are 4 px
    // long.
    painter.RoundedRect({0.0f, 0.0f}, {0.5f, 1.0f}, 0.0f, Color(1.0f, 0.0f, 0.0f, 1.0f));
    const std::array<glm::vec2, 3> triangle{glm::vec2(0.0f, 0.0f), glm::vec2(0.25f, 0.0f), glm::vec2(0.0f, 0.25f)};
    painter.Polygon(triangle, Color(0.0f, 0.0f, 1.0f, 1.0f));
    const SpriteImage image = painter.Finish();
    const auto at = [&](int x, int y, int c) { return image.rgba[(y * 16 + x) * 4 + c]; };
    EXPECT_EQ(at(0, 0, 2), 255) << "the triangle over the rectangle";
    EXPECT_EQ(at(0, 0, 0), 0);
    EXPECT_EQ(at(6, 12, 0), 255) << "the rectangle alone";
    EXPECT_EQ(at(8, 12, 3), 0) << "right of the rectangle: clear";
    EXPECT_EQ(at(8, 12, 0), 255) << "yet red, so filtering does not darken the edge";
}

TEST(SpritePainterTest, RejectsAnEmptyPicture) {
    EXPECT_THROW(SpritePainter(0, 8), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(SpritePainter(8, -1), engine::ArgumentOutOfRangeError);
}

TEST(SpriteLibraryTest, AddingOrReplacingBumpsTheVersionAndAMismatchedPictureIsRefused) {
    SpriteLibrary library;
    EXPECT_EQ(library.Find("Icons/Coin"), nullptr);
    library.Add("Icons/Coin", SpritePainter(4, 4).Finish());
    const std::uint64_t first = library.version();
    library.Add("Icons/Coin", SpritePainter(8, 8).Finish());
    EXPECT_GT(library.version(), first);
    ASSERT_NE(library.Find("Icons/Coin"), nullptr);
    EXPECT_EQ(library.Find("Icons/Coin")->width, 8);

    SpriteImage broken;
    broken.width = 4;
    broken.height = 4;
    // A 4 x 4 picture needs 64 bytes.
    broken.rgba.resize(10);
    EXPECT_THROW(library.Add("Broken", broken), engine::ArgumentError);
    // A refused picture must leave no entry behind.
    EXPECT_EQ(library.Find("Broken"), nullptr);
    EXPECT_THROW(library.Add("Empty", SpriteImage{}), engine::ArgumentError);
}

TEST(SpriteLibraryTest, RequestsAreHandedOverOnceAndNotForPicturesItHas) {
    SpriteLibrary library;
    library.Add("Icons/Coin", SpritePainter(4, 4).Finish());
    library.Request("Icons/Coin");
    library.Request("SkinThumbnails/Wood");
    library.Request("SkinThumbnails/Wood");
    library.Request("SkinThumbnails/Ice");
    // Coin is dropped because the library holds it, Wood is listed once despite two requests, and
    // the order of first request is kept. Taking the list also empties it.
    EXPECT_EQ(library.TakeRequests(), (std::vector<std::string>{"SkinThumbnails/Wood", "SkinThumbnails/Ice"}));
    EXPECT_TRUE(library.TakeRequests().empty());
}

}  // namespace
