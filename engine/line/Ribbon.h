#pragma once
// Ribbon geometry: a strip of constant screen width through a line's points, facing the view, written into a Mesh
// (positions, normals toward the viewer, texture coordinates, per-vertex colours, triangles wound clockwise as
// seen from the viewer). Also the length of the drawn line and the point at a distance along it.
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Color.h"
#include "engine/line/LineType.h"
#include "engine/line/LineView.h"

namespace engine {
struct Mesh;
}

namespace engine::line {

// How a ribbon is laid out.
struct RibbonStyle {
    // Width on screen, in pixels of the view; negative counts as 0.
    float pixelWidth = 1.0f;
    LineType lineType = LineType::Continuous;
    Joins joins = Joins::Weld;
    // 0: the texture is stretched once along the whole drawn line; s > 0: it repeats every s widths along it.
    float textureScale = 0.0f;
};

// A weld corner's offset is capped at this many half widths, so that a sharp turn does not make a spike.
inline constexpr float MITER_LIMIT = 4.0f;

// Segments drawn for that many points: n - 1 continuous (0 for fewer than two), n / 2 discrete.
std::size_t SegmentCount(LineType type, std::size_t pointCount) noexcept;
// The summed length of the drawn segments.
float Length(std::span<const glm::vec3> points, LineType type) noexcept;
// The point at that distance along the drawn segments, clamped to the ends; (0, 0, 0) without points.
glm::vec3 PointAtLength(std::span<const glm::vec3> points, LineType type, float distance) noexcept;

// Replaces the mesh's geometry with the ribbon through `points` (world space), with vertices in the space that
// `worldToLocal` maps to. Segment i takes colours[i]; segments beyond the list take its last colour, and an empty
// list draws white. Fewer points than one segment needs leave the mesh empty. Reuses the mesh's storage.
void BuildRibbon(Mesh& mesh, std::span<const glm::vec3> points, std::span<const Color32> colours,
                 const RibbonStyle& style, const LineView& view, const glm::mat4& worldToLocal = glm::mat4(1.0f));

}  // namespace engine::line
