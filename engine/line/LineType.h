#pragma once
// How a line's points are paired into segments, and how neighbouring segments meet.
#include <cstdint>

namespace engine::line {

// Continuous: every point joins the next (n points, n - 1 segments). Discrete: points pair up, 0-1, 2-3, ...
// (an odd last point draws nothing).
enum class LineType : std::int32_t { Continuous = 0, Discrete = 1 };

// None: each segment is its own quad. Weld: neighbours share mitred corner vertices (continuous lines only).
// Fill: separate quads with the wedge between them filled at every inner point (continuous lines only).
enum class Joins : std::int32_t { None = 0, Weld = 1, Fill = 2 };

}  // namespace engine::line
