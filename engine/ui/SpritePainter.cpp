/*
 * Paints shapes from signed distances: each shape gives Fill a bounding box and a function for the
 * distance to its edge, and Fill turns that distance into coverage and blends the colour over the
 * float pixels. Later shapes lie over earlier ones, so the order of calls shapes the picture.
 * Finish converts a copy to 8 bits and leaves the painting as it was, so more can be painted
 * afterwards.
 */
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/Errors.h"

namespace engine::ui {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping t keeps the nearest point between the ends. A segment of zero length counts as the
    // point a, which avoids dividing by zero.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Clockwise from straight up, in 0..2π.
float ClockAngle(glm::vec2 d) {
    const float a = std::atan2(d.x, d.y);
    return a < 0.0f ? a + TWO_PI : a;
}

}  // namespace

// The initializers run before the checks in the body, so the division guards itself against a
// width of zero.
SpritePainter::SpritePainter(int width, int height)
    : _width(width), _height(height), _unit(width > 0 ? 1.0f / static_cast<float>(width) : 0.0f) {
    if (width <= 0) throw ArgumentOutOfRangeError("width", "must be positive");
    if (height <= 0) throw ArgumentOutOfRangeError("height", "must be positive");
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::Clear());
}

template <typename Distance>
void SpritePainter::Fill(glm::vec2 min, glm::vec2 max, const Color& color, Distance&& distance) {
    // Past this line the alpha is positive, which the division by the combined alpha below relies
    // on.
    if (!(color.a > 0.0f)) return;
    // The box grows by a pixel on each side to take in the soft edge, then is cut to the picture.
    // A shape wholly outside leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x / _unit)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y / _unit)) - 1);
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(max.x / _unit)) + 1);
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(max.y / _unit)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) * _unit, (static_cast<float>(y) + 0.5f) * _unit);
            // Coverage is one half on the edge and reaches 1 or 0 half a pixel to either side. At
            // 100 pixels wide a unit is 0.01, so a distance of 0.002 outside gives 0.5 - 0.2 =
            // 0.3.
            const float cover = std::clamp(0.5f - distance(p) / _unit, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            Color& d =
                _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
            const float as = color.a * cover;
            // The old colour counts only as far as the new one lets it through. Half coverage of
            // an opaque colour over an opaque pixel gives as = 0.5, ad = 0.5 and a = 1, an even
            // mix.
            const float ad = d.a * (1.0f - as);
            const float a = as + ad;
            d = {(color.r * as + d.r * ad) / a, (color.g * as + d.g * ad) / a, (color.b * as + d.b * ad) / a, a};
        }
    }
}

void SpritePainter::Disc(glm::vec2 centre, float radius, const Color& color) {
    Fill(centre - radius, centre + radius, color, [&](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

void SpritePainter::Ring(glm::vec2 centre, float innerRadius, float outerRadius, const Color& color, float startDegrees,
                         float sweepDegrees) {
    const float start = std::fmod(startDegrees, 360.0f) * TWO_PI / 360.0f;
    const float sweep = std::clamp(sweepDegrees, 0.0f, 360.0f) * TWO_PI / 360.0f;
    const float mid = 0.5f * (innerRadius + outerRadius);
    const float half = 0.5f * (outerRadius - innerRadius);
    const auto along = [&](float angle) { return centre + mid * glm::vec2(std::sin(angle), std::cos(angle)); };
    // The ends are discs centred midway between the radii, so a partial arc reaches half its
    // thickness beyond each end of the sweep.
    const glm::vec2 capA = along(start), capB = along(start + sweep);
    Fill(centre - outerRadius, centre + outerRadius, color, [&](glm::vec2 p) {
        const float r = glm::length(p - centre);
        const float ring = std::abs(r - mid) - half;
        if (sweep >= TWO_PI) return ring;
        float offset = ClockAngle(p - centre) - start;
        // Wraps the offset into one turn, so that arcs may cross straight up and start may be
        // negative. With a start of 350 degrees, a point at 10 degrees has offset -340, which
        // becomes 20.
        offset -= TWO_PI * std::floor(offset / TWO_PI);
        if (offset <= sweep) return ring;
        // Outside the arc: the round ends.
        return std::min(glm::length(p - capA), glm::length(p - capB)) - half;
    });
}

void SpritePainter::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color) {
    const glm::vec2 centre = 0.5f * (min + max);
    const glm::vec2 half = 0.5f * (max - min);
    // A radius of half the shorter side already gives fully round ends; a larger one would turn
    // the inner box inside out.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Fill(min, max, color, [&](glm::vec2 p) {
        // Symmetry folds the point into one quadrant, measured from the box shrunk by r. With half
        // (0.4, 0.2) and r 0.1, a point 0.4 right of the centre has q = (0.1, -0.1), so the
        // distance is 0.1 + 0 - 0.1 = 0: on the edge.
        const glm::vec2 q = glm::abs(p - centre) - (half - r);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

void SpritePainter::Polygon(std::span<const glm::vec2> points, const Color& color) {
    if (points.size() < 3) return;
    glm::vec2 min = points[0], max = points[0];
    for (const glm::vec2 p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Fill(min, max, color, [&](glm::vec2 p) {
        float nearest = INFINITY;
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[i], b = points[j];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Counts the edges crossed by a ray to the right; an odd count means inside. Comparing
            // with a strict > on both ends counts a shared corner once and skips level edges, so
            // the division never meets b.y equal to a.y.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

void SpritePainter::Capsule(glm::vec2 a, glm::vec2 b, float radius, const Color& color) {
    Fill(glm::min(a, b) - radius, glm::max(a, b) + radius, color,
         [&](glm::vec2 p) { return SegmentDistance(p, a, b) - radius; });
}

SpriteImage SpritePainter::Finish() const {
    SpriteImage image;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(_pixels.size() * 4);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
            Color c = _pixels[i];
            // Neighbours are read from the painting, not from the output, so colour spreads by one
            // pixel only. A pixel with no painted neighbour stays as it is.
            if (c.a <= 0.0f) {
                // Borrow a painted neighbour's colour (alpha stays 0).
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                    const Color& n = _pixels[static_cast<std::size_t>(ny) * static_cast<std::size_t>(_width) +
                                             static_cast<std::size_t>(nx)];
                    if (n.a > 0.0f) {
                        c = {n.r, n.g, n.b, 0.0f};
                        break;
                    }
                }
            }
            const Color32 b = c.ToColor32();
            image.rgba[i * 4 + 0] = b.r;
            image.rgba[i * 4 + 1] = b.g;
            image.rgba[i * 4 + 2] = b.b;
            image.rgba[i * 4 + 3] = b.a;
        }
    }
    return image;
}

}  // namespace engine::ui
