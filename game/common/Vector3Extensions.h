#pragma once
// The box around a set of points, grown in order from the all-zero box: while the box still equals the all-zero
// box (approximately), the next element replaces it instead of being added. So an empty set gives the all-zero
// box, and points (0,0,0), (2,0,0) give a zero-size box at (2,0,0) while (2,0,0), (0,0,0) give the box between.
#include <concepts>
#include <glm/vec3.hpp>
#include <ranges>
#include <span>

#include "engine/core/Bounds.h"

namespace clackway::Vector3Extensions {

// The all-zero box (centre and extents approximately zero), which stands for "nothing yet".
bool IsAllZero(const engine::Bounds& box);
// One step of the growth: replaces an all-zero box by the element's box, else encloses the element.
void Accumulate(engine::Bounds& box, glm::vec3 point);
void Accumulate(engine::Bounds& box, const engine::Bounds& element);

engine::Bounds GetBounds(std::span<const glm::vec3> positions);

// Any sequence of points (for example a lazily mapped one), read once in order.
template <std::ranges::input_range R>
requires std::convertible_to<std::ranges::range_reference_t<R>, glm::vec3> engine::Bounds GetBounds(R&& positions) {
    engine::Bounds box;
    for (auto&& p : positions) Accumulate(box, glm::vec3(p));
    return box;
}

}  // namespace clackway::Vector3Extensions
