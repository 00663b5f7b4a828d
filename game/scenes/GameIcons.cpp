/*
 * Draws the icons as layered shapes and hands the finished pictures to the sprite library. Each
 * recipe makes its own painter, lays shapes on it from back to front, so that later ones cover
 * earlier ones, and returns the finished image. Coordinates are fractions of the picture's width
 * with y pointing up, so a square picture runs from 0 to 1 both ways. PaintInto runs the recipes
 * side by side; they share nothing but constants, and the library is touched by the calling thread
 * alone.
 */
#include "game/scenes/GameIcons.h"

#include <array>
#include <cmath>
#include <future>
#include <glm/glm.hpp>
#include <iterator>
#include <numbers>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpritePainter.h"

namespace clackway {

namespace {

using engine::Color;
using engine::ui::SpritePainter;
using glm::vec2;

// The pictures are drawn at twice the size they mostly show at on a 540 × 960 screen, so they stay sharp on
// larger windows.
constexpr int SIZE = 128;

const Color WHITE = Color::White();
const Color SHADE{0.78f, 0.80f, 0.84f, 1.0f};
const Color INK{0.13f, 0.14f, 0.2f, 1.0f};

// With y up, positive degrees turn counter-clockwise: a point one unit to the right of `around`
// lands one unit above it at 90 degrees. Negative angles therefore lean a shape to the right.
vec2 Rotate(vec2 p, vec2 around, float degrees) {
    const float a = glm::radians(degrees);
    const vec2 d = p - around;
    return around + vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// A rectangle turned about its centre, as four corners.
std::array<vec2, 4> TurnedBox(vec2 centre, vec2 half, float degrees) {
    // The corners follow the outline, starting at the lower left before turning. Swapping two of
    // them would make the polygon cross itself.
    return {Rotate(centre + vec2(-half.x, -half.y), centre, degrees),
            Rotate(centre + vec2(half.x, -half.y), centre, degrees),
            Rotate(centre + vec2(half.x, half.y), centre, degrees),
            Rotate(centre + vec2(-half.x, half.y), centre, degrees)};
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius, which gives five
// tips. Sine is used for x and cosine for y, so i = 0 lies straight above the centre and the rest
// follow clockwise.
std::vector<vec2> Star(vec2 centre, float outer, float inner) {
    std::vector<vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(centre + r * vec2(std::sin(a), std::cos(a)));
    }
    return points;
}

engine::ui::SpriteImage Coin() {
    SpritePainter p(SIZE, SIZE);
    const vec2 c(0.5f, 0.5f);
    // The darker disc sits 0.025 lower and is slightly larger, so it shows as a thick lower edge:
    // it reaches down to 0.005 while the face stops at 0.04. At the top it ends at 0.945, hidden
    // behind the face at 0.96.
    p.Disc(c - vec2(0.0f, 0.025f), 0.47f, {0.72f, 0.45f, 0.05f, 1.0f});
    p.Disc(c, 0.46f, {1.0f, 0.74f, 0.12f, 1.0f});
    p.Disc(c, 0.36f, {1.0f, 0.84f, 0.25f, 1.0f});
    p.Ring(c, 0.34f, 0.37f, {0.9f, 0.6f, 0.08f, 1.0f});
    const std::vector<vec2> star = Star(c, 0.22f, 0.09f);
    p.Polygon(star, {0.95f, 0.62f, 0.08f, 1.0f});
    // A glint on the upper left.
    p.Ring(c, 0.39f, 0.43f, {1.0f, 0.95f, 0.7f, 0.9f}, 290.0f, 50.0f);
    return p.Finish();
}

engine::ui::SpriteImage Key() {
    SpritePainter p(SIZE, SIZE);
    const vec2 bow(0.3f, 0.7f);
    const vec2 dir = glm::normalize(vec2(1.0f, -1.0f));
    const vec2 side(-dir.y, dir.x);
    // The shaft starts 0.16 from the bow's centre, inside the ring's band from 0.08 to 0.2. Its
    // round end reaches back to 0.105, so it joins the ring without covering the hole.
    const vec2 shaftStart = bow + dir * 0.16f, shaftEnd = bow + dir * 0.62f;
    p.Ring(bow, 0.08f, 0.2f, WHITE);
    p.Capsule(shaftStart, shaftEnd, 0.055f, WHITE);
    // The two teeth start on the shaft's centre line and go against `side`, to the lower left.
    // Both distances must stay below the shaft's end at 0.62.
    for (const float t : {0.44f, 0.56f}) {
        const vec2 at = bow + dir * t;
        p.Capsule(at, at - side * 0.13f, 0.045f, WHITE);
    }
    return p.Finish();
}

// Shared by both chests, so the box stays the same when one picture replaces the other. The wood
// is inset by 0.03 over the dark shape, which leaves the outline. ChestClosed repeats the band
// positions 0.22 and 0.72 on its lid; change them together.
void ChestBody(SpritePainter& p, const Color& wood, const Color& dark, const Color& metal) {
    p.RoundedRect({0.08f, 0.1f}, {0.92f, 0.58f}, 0.06f, dark);
    p.RoundedRect({0.11f, 0.13f}, {0.89f, 0.55f}, 0.04f, wood);
    p.RoundedRect({0.11f, 0.31f}, {0.89f, 0.35f}, 0.0f, dark);
    for (const float x : {0.22f, 0.72f}) p.RoundedRect({x, 0.1f}, {x + 0.07f, 0.58f}, 0.02f, metal);
}

engine::ui::SpriteImage ChestClosed() {
    const Color wood{0.72f, 0.43f, 0.2f, 1.0f}, dark{0.38f, 0.2f, 0.09f, 1.0f}, metal{1.0f, 0.78f, 0.25f, 1.0f};
    SpritePainter p(SIZE, SIZE);
    ChestBody(p, wood, dark, metal);
    // The lid comes after the body and overlaps its top, 0.54 against 0.58, so no gap shows
    // between them. The lock plate follows last because it lies across that seam.
    p.RoundedRect({0.06f, 0.54f}, {0.94f, 0.86f}, 0.14f, dark);
    p.RoundedRect({0.09f, 0.57f}, {0.91f, 0.83f}, 0.11f, {0.8f, 0.5f, 0.25f, 1.0f});
    for (const float x : {0.22f, 0.72f}) p.RoundedRect({x, 0.54f}, {x + 0.07f, 0.86f}, 0.02f, metal);
    p.RoundedRect({0.42f, 0.42f}, {0.58f, 0.64f}, 0.04f, metal);
    p.Disc({0.5f, 0.55f}, 0.03f, dark);
    p.Capsule({0.5f, 0.55f}, {0.5f, 0.48f}, 0.014f, dark);
    return p.Finish();
}

engine::ui::SpriteImage ChestOpen() {
    const Color wood{0.78f, 0.5f, 0.26f, 1.0f}, dark{0.38f, 0.2f, 0.09f, 1.0f}, metal{1.0f, 0.82f, 0.35f, 1.0f};
    SpritePainter p(SIZE, SIZE);
    // The lid thrown back, its inside showing, then the box's dark mouth over the body.
    p.RoundedRect({0.08f, 0.6f}, {0.92f, 0.92f}, 0.12f, dark);
    p.RoundedRect({0.11f, 0.63f}, {0.89f, 0.89f}, 0.09f, {0.55f, 0.32f, 0.15f, 1.0f});
    ChestBody(p, wood, dark, metal);
    // The mouth has to be last: it spans 0.5 to 0.62 and so hides the body's upper edge at 0.58
    // together with the tops of the metal bands.
    p.RoundedRect({0.11f, 0.5f}, {0.89f, 0.62f}, 0.03f, {0.22f, 0.11f, 0.05f, 1.0f});
    return p.Finish();
}

// A hand pointing up with the index finger, outlined so that it reads on light and dark stages alike.
engine::ui::SpriteImage Hand() {
    SpritePainter p(SIZE, SIZE);
    // `grow` pushes the outline of every part outwards by the same amount. The whole hand is drawn
    // in ink with 0.04 and then again in white with 0, so the rim runs around the joined shape.
    // Outlining part by part would leave ink lines where fingers meet the palm.
    const auto shape = [&](float grow, const Color& color) {
        p.RoundedRect(vec2(0.3f, 0.1f) - grow, vec2(0.74f, 0.5f) + grow, 0.12f + grow, color);
        p.Capsule({0.4f, 0.44f}, {0.4f, 0.84f}, 0.075f + grow, color);
        p.Capsule({0.52f, 0.44f}, {0.52f, 0.56f}, 0.065f + grow, color);
        p.Capsule({0.63f, 0.42f}, {0.63f, 0.53f}, 0.06f + grow, color);
        p.Capsule({0.32f, 0.3f}, {0.2f, 0.46f}, 0.065f + grow, color);
    };
    shape(0.04f, INK);
    shape(0.0f, WHITE);
    p.Capsule({0.36f, 0.76f}, {0.36f, 0.62f}, 0.018f, SHADE);
    return p.Finish();
}

engine::ui::SpriteImage Chevron(bool left) {
    SpritePainter p(SIZE, SIZE);
    // The right arrow mirrors the left one about x = 0.5: the tip moves from 0.3 to 0.7 and the
    // back from 0.64 to 0.36. Both strokes share the tip point, so their round ends form one
    // smooth corner.
    const float tip = left ? 0.3f : 0.7f, back = left ? 0.64f : 0.36f;
    p.Capsule({back, 0.16f}, {tip, 0.5f}, 0.09f, WHITE);
    p.Capsule({tip, 0.5f}, {back, 0.84f}, 0.09f, WHITE);
    return p.Finish();
}

engine::ui::SpriteImage Back() {
    SpritePainter p(SIZE, SIZE);
    p.Capsule({0.5f, 0.2f}, {0.2f, 0.5f}, 0.08f, WHITE);
    p.Capsule({0.2f, 0.5f}, {0.5f, 0.8f}, 0.08f, WHITE);
    // The shaft starts at 0.22 rather than 0.2, so its round end stays within the corner of the
    // arrow head.
    p.Capsule({0.22f, 0.5f}, {0.82f, 0.5f}, 0.08f, WHITE);
    return p.Finish();
}

engine::ui::SpriteImage Video() {
    SpritePainter p(SIZE, SIZE);
    p.Ring({0.5f, 0.5f}, 0.38f, 0.46f, WHITE);
    // The triangle reaches further right than left so that it looks centred: its centre of mass is
    // at x = (0.4 + 0.4 + 0.72) / 3, about 0.507.
    const std::array<vec2, 3> triangle{vec2(0.4f, 0.3f), vec2(0.4f, 0.7f), vec2(0.72f, 0.5f)};
    p.Polygon(triangle, WHITE);
    return p.Finish();
}

engine::ui::SpriteImage Close() {
    SpritePainter p(SIZE, SIZE);
    p.Capsule({0.24f, 0.24f}, {0.76f, 0.76f}, 0.08f, WHITE);
    p.Capsule({0.24f, 0.76f}, {0.76f, 0.24f}, 0.08f, WHITE);
    return p.Finish();
}

engine::ui::SpriteImage Disc() {
    SpritePainter p(2 * SIZE, 2 * SIZE);
    // A radius of 0.49 leaves about 2.5 of the 256 pixels free at the sides, room for a smooth
    // edge.
    p.Disc({0.5f, 0.5f}, 0.49f, WHITE);
    return p.Finish();
}

// A three-quarter ring whose tail fades, so that it reads as turning.
engine::ui::SpriteImage Spinner() {
    SpritePainter p(SIZE, SIZE);
    constexpr int STEPS = 12;
    // Ever shorter arcs that all end at the head, laid over each other: the alpha builds up toward the head.
    for (int i = 0; i < STEPS; ++i) {
        // Start and sweep always add up to 270 degrees: the first arc runs from 0 over 270, the
        // last from 247.5 over 22.5. The tail is thus covered once and the head twelve times.
        const float from = 270.0f * static_cast<float>(i) / STEPS;
        p.Ring({0.5f, 0.5f}, 0.3f, 0.44f, {1.0f, 1.0f, 1.0f, 0.2f}, from, 270.0f - from);
    }
    return p.Finish();
}

// A domino face: a slab with a dividing line and pips, turned about the centre.
void DominoFace(SpritePainter& p, vec2 centre, vec2 half, float degrees, const Color& face, const Color& ink, int top,
                int bottom) {
    // The ink slab is 0.02 larger on each side, so the rim keeps that width whatever the size of
    // the face.
    p.Polygon(TurnedBox(centre, half + 0.02f, degrees), ink);
    p.Polygon(TurnedBox(centre, half, degrees), face);
    p.Polygon(TurnedBox(centre, vec2(half.x * 0.8f, 0.012f), degrees), ink);
    // `y` is the middle of one half, measured from the face's centre. The pattern's height is
    // scaled by 0.45, so pips stay within 0.275 to 0.725 of half.y and clear the dividing line.
    const auto pips = [&](int count, float y) {
        const float r = half.x * 0.2f;
        std::vector<vec2> at;
        // Patterns exist for one to three pips; another count leaves that half blank.
        if (count == 1) at = {{0.0f, 0.0f}};
        if (count == 2) at = {{-0.45f, -0.45f}, {0.45f, 0.45f}};
        if (count == 3) at = {{-0.5f, -0.5f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
        // Pips are laid out upright and then turned about the face's centre, not their own half's,
        // so they stay in place on a leaning slab.
        for (const vec2 a : at)
            p.Disc(Rotate(centre + vec2(a.x * half.x, y + a.y * half.y * 0.45f), centre, degrees), r, ink);
    };
    pips(top, half.y * 0.5f);
    pips(bottom, -half.y * 0.5f);
}

engine::ui::SpriteImage Logo() {
    SpritePainter p(2 * SIZE, 2 * SIZE);
    const Color ink{0.3f, 0.3f, 0.32f, 1.0f};
    // The tiles lean by 0, 18 and 42 degrees clockwise, like a row caught falling to the right.
    DominoFace(p, {0.25f, 0.45f}, {0.1f, 0.2f}, 0.0f, WHITE, ink, 2, 1);
    DominoFace(p, {0.5f, 0.43f}, {0.1f, 0.2f}, -18.0f, WHITE, ink, 3, 2);
    DominoFace(p, {0.77f, 0.36f}, {0.1f, 0.2f}, -42.0f, WHITE, ink, 1, 3);
    return p.Finish();
}

engine::ui::SpriteImage Domino() {
    SpritePainter p(SIZE, SIZE);
    DominoFace(p, {0.5f, 0.5f}, {0.2f, 0.38f}, -15.0f, WHITE, {0.45f, 0.47f, 0.52f, 1.0f}, 2, 3);
    return p.Finish();
}

// Rounded, split in two halves, two pips above and three below; small on screen, so the pips are large.
engine::ui::SpriteImage DominoTile() {
    // Half as wide as high: with the width as the unit, the picture is 1 wide and 2 high, hence y
    // values up to 1.97 and the dividing line around 1.0.
    SpritePainter p(SIZE / 2, SIZE);
    const Color rim{0.55f, 0.57f, 0.62f, 1.0f};
    const Color pip{0.3f, 0.32f, 0.38f, 1.0f};
    p.RoundedRect({0.03f, 0.03f}, {0.97f, 1.97f}, 0.22f, rim);
    p.RoundedRect({0.1f, 0.1f}, {0.9f, 1.9f}, 0.16f, WHITE);
    p.RoundedRect({0.14f, 0.96f}, {0.86f, 1.04f}, 0.04f, rim);
    for (const vec2 c : {vec2(0.32f, 1.68f), vec2(0.68f, 1.32f)}) p.Disc(c, 0.12f, pip);
    for (const vec2 c : {vec2(0.28f, 0.72f), vec2(0.5f, 0.5f), vec2(0.72f, 0.28f)}) p.Disc(c, 0.11f, pip);
    return p.Finish();
}

// A phone with waves beside it; without them (and struck through) when vibration is off.
engine::ui::SpriteImage Vibration(bool on) {
    SpritePainter p(SIZE, SIZE);
    p.RoundedRect({0.36f, 0.16f}, {0.64f, 0.84f}, 0.06f, WHITE);
    p.RoundedRect({0.4f, 0.24f}, {0.6f, 0.76f}, 0.02f, {0.55f, 0.57f, 0.62f, 1.0f});
    if (on) {
        for (const float x : {0.2f, 0.8f}) {
            p.Capsule({x, 0.32f}, {x, 0.68f}, 0.035f, WHITE);
            const float far = x < 0.5f ? x - 0.1f : x + 0.1f;
            p.Capsule({far, 0.4f}, {far, 0.6f}, 0.03f, WHITE);
        }
    } else {
        // The wider ink stroke goes first, leaving a dark rim of 0.02 on both sides of the white
        // one. Without it the strike would vanish over the white phone.
        p.Capsule({0.2f, 0.2f}, {0.8f, 0.8f}, 0.05f, INK);
        p.Capsule({0.2f, 0.2f}, {0.8f, 0.8f}, 0.03f, WHITE);
    }
    return p.Finish();
}

}  // namespace

void GameIcons::PaintInto(engine::ui::SpriteLibrary& library) {
    using Recipe = engine::ui::SpriteImage (*)();
    // Plain function pointers suffice, since the lambdas capture nothing. A new icon needs a
    // recipe and a row here, under the name the layouts use.
    const std::pair<std::string_view, Recipe> recipes[] = {
        {COIN, Coin},
        {KEY, Key},
        {CHEST_CLOSED, ChestClosed},
        {CHEST_OPEN, ChestOpen},
        {HAND, Hand},
        {ARROW_LEFT, [] { return Chevron(true); }},
        {ARROW_RIGHT, [] { return Chevron(false); }},
        {BACK, Back},
        {VIDEO, Video},
        {CLOSE, Close},
        {DISC, Disc},
        {SPINNER, Spinner},
        {LOGO, Logo},
        {DOMINO, Domino},
        {DOMINO_TILE, DominoTile},
        {VIBRATION_ON, [] { return Vibration(true); }},
        {VIBRATION_OFF, [] { return Vibration(false); }},
    };
    // Painted side by side: about 30 ms on one core at start-up, whose first interactive frame is watched.
    std::vector<std::future<engine::ui::SpriteImage>> pictures;
    pictures.reserve(std::size(recipes));
    for (const auto& [name, recipe] : recipes) {
        try {
            pictures.push_back(std::async(std::launch::async, recipe));
        } catch (const std::system_error&) {
            // No thread to be had: painted here when its picture is collected.
            pictures.push_back(std::async(std::launch::deferred, recipe));
        }
    }
    // Collecting in table order pairs each picture with its name, whichever thread finishes first.
    // get() waits for a running recipe, paints a deferred one here, and rethrows what a recipe
    // threw.
    for (std::size_t i = 0; i < pictures.size(); ++i) library.Add(std::string(recipes[i].first), pictures[i].get());
}

}  // namespace clackway
