/*
 * Finds where a ground position lies nearest to a route polyline, then walks a set distance onward
 * from that spot, all on flattened points; FindNearest's result feeds PointAhead.
 */
#include "game/autoplay/RouteGuide.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace clackway::RouteGuide {

namespace {

// Distance from p to segment ab and the fraction along it of the nearest point.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& t) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A zero-length segment would divide by zero, so it counts as its start point.
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

Nearest FindNearest(std::span<const glm::vec3> route, glm::vec2 p, std::size_t first, std::size_t end,
                    float tieMargin) {
    // An empty range returns this unchanged, its huge distance reading as off the route.
    Nearest best{first, 0.0f, std::numeric_limits<float>::max()};
    for (std::size_t i = first; i < end; ++i) {
        float t = 0.0f;
        const float d = SegmentDistance(p, Flat(route[i]), Flat(route[i + 1]), t);
        // On equal distances the earlier segment stays, so a self-crossing route does not jump
        // ahead.
        if (d < best.distance - tieMargin) best = {i, t, d};
    }
    return best;
}

glm::vec2 PointAhead(std::span<const glm::vec3> route, const Nearest& from, float distance, glm::vec2 fallback) {
    const std::size_t last = route.size() - 1;
    glm::vec2 at = Flat(route[from.segment]) + (Flat(route[from.segment + 1]) - Flat(route[from.segment])) * from.t;
    float remaining = distance;
    // From (0.5, 0) on (0,0), (1,0), (1,2), distance 1.2 spends 0.5 to the corner and ends at (1,
    // 0.7).
    for (std::size_t i = from.segment;;) {
        const glm::vec2 next = Flat(route[i + 1]);
        const float step = glm::length(next - at);
        if (step >= remaining) return at + (next - at) * (remaining / std::max(step, 1e-6f));
        remaining -= step;
        at = next;
        if (++i >= last) {
            const glm::vec2 dir = Flat(route[last]) - Flat(route[last - 1]);
            // Past the end the last segment is extended, keeping the target ahead.
            return at + (glm::length(dir) > 0.0f ? glm::normalize(dir) : fallback) * remaining;
        }
    }
}

}  // namespace clackway::RouteGuide
