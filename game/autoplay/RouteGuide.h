#pragma once
// Geometry of steering along a level's route on the ground plane (x, z): the nearest stretch of the route to a
// point, and the point a given distance further along it. The autoplay driver and the end-to-end tests steer by it.
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace clackway::RouteGuide {

// Where a point lies nearest on the route: the segment (from point `segment` to the next), the fraction along it
// and the distance.
struct Nearest {
    std::size_t segment = 0;
    float t = 0.0f;
    float distance = 0.0f;
};

// The (x, z) of a world point.
inline glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

// The nearest of the segments first..end-1 (a route of n points has n-1 segments); a later segment wins only when
// it is nearer by more than tieMargin.
Nearest FindNearest(std::span<const glm::vec3> route, glm::vec2 p, std::size_t first, std::size_t end,
                    float tieMargin = 0.0f);

// The point `distance` further along the route from `from`; past the route's end it goes on the way the last
// segment points (or `fallback` for a last segment of no length).
glm::vec2 PointAhead(std::span<const glm::vec3> route, const Nearest& from, float distance, glm::vec2 fallback);

}  // namespace clackway::RouteGuide
