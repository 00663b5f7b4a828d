#include "engine/line/Ribbon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Mesh.h"

namespace engine::line {

namespace {

// Below this the side direction of a segment is undefined (no length, or seen end on).
constexpr float MIN_SIDE_LENGTH = 1e-6f;
constexpr Color32 WHITE{255, 255, 255, 255};

struct Segment {
    glm::vec3 a, b;
};

Segment SegmentAt(std::span<const glm::vec3> points, LineType type, std::size_t index) {
    const std::size_t first = type == LineType::Discrete ? index * 2 : index;
    return {points[first], points[first + 1]};
}

Color32 ColourOf(std::span<const Color32> colours, std::size_t segment) {
    if (colours.empty()) return WHITE;
    return colours[std::min(segment, colours.size() - 1)];
}

// The segment's sideways unit vector, perpendicular to it and to the view; zero when it has none.
glm::vec3 RawSide(const Segment& s, const LineView& view) {
    const glm::vec3 side = glm::cross(s.b - s.a, view.TowardViewer((s.a + s.b) * 0.5f));
    const float length = glm::length(side);
    return length > MIN_SIDE_LENGTH ? side / length : glm::vec3(0.0f);
}

// Any sideways direction for a line with no usable segment: perpendicular to the view.
glm::vec3 FallbackSide(const LineView& view, glm::vec3 at) {
    const glm::vec3 n = view.TowardViewer(at);
    const glm::vec3 axis = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(n, axis));
}

// Writes vertices in the mesh's space; normals go through the inverse transpose.
class Writer {
public:
    Writer(Mesh& mesh, const LineView& view, const glm::mat4& worldToLocal)
        : _mesh(mesh),
          _view(view),
          _worldToLocal(worldToLocal),
          _normalMatrix(glm::transpose(glm::inverse(glm::mat3(worldToLocal)))) {}

    std::uint32_t Add(glm::vec3 world, glm::vec3 facingPoint, glm::vec2 uv, Color32 colour) {
        const auto index = static_cast<std::uint32_t>(_mesh.vertices.size());
        _mesh.vertices.push_back(glm::vec3(_worldToLocal * glm::vec4(world, 1.0f)));
        const glm::vec3 normal = _normalMatrix * _view.TowardViewer(facingPoint);
        const float length = glm::length(normal);
        _mesh.normals.push_back(length > 0.0f ? normal / length : normal);
        _mesh.uv.push_back(uv);
        _mesh.colors.push_back(colour);
        return index;
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        _mesh.indices.push_back(a);
        _mesh.indices.push_back(b);
        _mesh.indices.push_back(c);
    }
    // Corners in order: start minus side, start plus side, end plus side, end minus side.
    void Quad(std::uint32_t a0, std::uint32_t a1, std::uint32_t b1, std::uint32_t b0) {
        Triangle(a0, a1, b1);
        Triangle(a0, b1, b0);
    }
    // A triangle wound to face the viewer whatever the order of its corners (fill wedges turn either way).
    void FacingTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 wa, glm::vec3 wb, glm::vec3 wc) {
        const glm::vec3 n = glm::cross(wb - wa, wc - wa);
        if (glm::dot(n, _view.TowardViewer(wa)) >= 0.0f)
            Triangle(a, b, c);
        else
            Triangle(a, c, b);
    }

private:
    Mesh& _mesh;
    const LineView& _view;
    glm::mat4 _worldToLocal;
    glm::mat3 _normalMatrix;
};

// Texture u at the start and end of each segment.
class TextureRun {
public:
    TextureRun(const RibbonStyle& style, float totalLength) : _scale(style.textureScale), _total(totalLength) {}

    float u() const { return _u; }
    // Advances over a segment of the given length whose ribbon is `width` world units wide.
    void Advance(float length, float width) {
        if (_scale > 0.0f)
            _u += width > 0.0f ? length / (width * _scale) : 0.0f;
        else
            _u += _total > 0.0f ? length / _total : 0.0f;
    }

private:
    float _scale;
    float _total;
    float _u = 0.0f;
};

}  // namespace

std::size_t SegmentCount(LineType type, std::size_t pointCount) noexcept {
    if (type == LineType::Discrete) return pointCount / 2;
    return pointCount < 2 ? 0 : pointCount - 1;
}

float Length(std::span<const glm::vec3> points, LineType type) noexcept {
    float total = 0.0f;
    const std::size_t count = SegmentCount(type, points.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Segment s = SegmentAt(points, type, i);
        total += glm::length(s.b - s.a);
    }
    return total;
}

glm::vec3 PointAtLength(std::span<const glm::vec3> points, LineType type, float distance) noexcept {
    if (points.empty()) return glm::vec3(0.0f);
    const std::size_t count = SegmentCount(type, points.size());
    if (count == 0) return points.front();
    float left = std::max(distance, 0.0f);
    if (std::isnan(distance)) left = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Segment s = SegmentAt(points, type, i);
        const float length = glm::length(s.b - s.a);
        if (left <= length) return length > 0.0f ? s.a + (s.b - s.a) * (left / length) : s.a;
        left -= length;
    }
    return SegmentAt(points, type, count - 1).b;
}

void BuildRibbon(Mesh& mesh, std::span<const glm::vec3> points, std::span<const Color32> colours,
                 const RibbonStyle& style, const LineView& view, const glm::mat4& worldToLocal) {
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.indices.clear();
    mesh.colors.clear();
    const std::size_t count = SegmentCount(style.lineType, points.size());
    if (count == 0) return;

    const float pixelWidth = std::isnan(style.pixelWidth) ? 0.0f : std::max(style.pixelWidth, 0.0f);
    auto halfWidthAt = [&](glm::vec3 p) { return 0.5f * pixelWidth * view.WorldPerPixelAt(p); };

    // A segment without a side of its own (no length, or seen end on) borrows its nearest earlier neighbour's,
    // or the first usable one's at the start of the line.
    glm::vec3 side(0.0f);
    for (std::size_t i = 0; i < count && side == glm::vec3(0.0f); ++i)
        side = RawSide(SegmentAt(points, style.lineType, i), view);
    if (side == glm::vec3(0.0f)) side = FallbackSide(view, points.front());
    auto sideOf = [&](std::size_t i) {
        const glm::vec3 raw = RawSide(SegmentAt(points, style.lineType, i), view);
        if (raw != glm::vec3(0.0f)) side = raw;
        return side;
    };

    Writer out(mesh, view, worldToLocal);
    TextureRun texture(style, Length(points, style.lineType));
    const bool joined = style.lineType == LineType::Continuous;

    if (joined && style.joins == Joins::Weld) {
        // Two vertices per point, shared by the segments on either side; segment i's quad is 2i .. 2i + 3.
        glm::vec3 previousSide = sideOf(0);
        for (std::size_t p = 0; p <= count; ++p) {
            const glm::vec3 point = points[p];
            const glm::vec3 nextSide = p < count ? sideOf(p) : previousSide;
            glm::vec3 corner = nextSide;
            float reach = 1.0f;
            const glm::vec3 sum = previousSide + nextSide;
            if (glm::length(sum) > MIN_SIDE_LENGTH) {
                corner = glm::normalize(sum);
                reach = 1.0f / std::max(glm::dot(corner, nextSide), 1.0f / MITER_LIMIT);
            }
            const glm::vec3 offset = corner * (halfWidthAt(point) * reach);
            const Color32 colour = ColourOf(colours, std::min(p, count - 1));
            out.Add(point - offset, point, {texture.u(), 0.0f}, colour);
            out.Add(point + offset, point, {texture.u(), 1.0f}, colour);
            if (p < count) {
                const auto base = static_cast<std::uint32_t>(2 * p);
                out.Quad(base, base + 1, base + 3, base + 2);
                const glm::vec3 b = points[p + 1];
                texture.Advance(glm::length(b - point), halfWidthAt(point) + halfWidthAt(b));
            }
            previousSide = nextSide;
        }
        return;
    }

    // Separate quads; with Fill the wedge at each inner point of a continuous line is closed by two triangles
    // around a centre vertex.
    const bool fill = joined && style.joins == Joins::Fill;
    std::uint32_t previousEndMinus = 0, previousEndPlus = 0;
    glm::vec3 previousMinus(0.0f), previousPlus(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const Segment s = SegmentAt(points, style.lineType, i);
        const glm::vec3 sd = sideOf(i);
        const Color32 colour = ColourOf(colours, i);
        const glm::vec3 offsetA = sd * halfWidthAt(s.a);
        const glm::vec3 offsetB = sd * halfWidthAt(s.b);
        const float u0 = texture.u();
        texture.Advance(glm::length(s.b - s.a), halfWidthAt(s.a) + halfWidthAt(s.b));
        const float u1 = texture.u();
        const std::uint32_t a0 = out.Add(s.a - offsetA, s.a, {u0, 0.0f}, colour);
        const std::uint32_t a1 = out.Add(s.a + offsetA, s.a, {u0, 1.0f}, colour);
        const std::uint32_t b1 = out.Add(s.b + offsetB, s.b, {u1, 1.0f}, colour);
        const std::uint32_t b0 = out.Add(s.b - offsetB, s.b, {u1, 0.0f}, colour);
        out.Quad(a0, a1, b1, b0);
        if (fill && i > 0) {
            const std::uint32_t centre = out.Add(s.a, s.a, {u0, 0.5f}, colour);
            out.FacingTriangle(centre, previousEndMinus, a0, s.a, previousMinus, s.a - offsetA);
            out.FacingTriangle(centre, previousEndPlus, a1, s.a, previousPlus, s.a + offsetA);
        }
        previousEndMinus = b0;
        previousEndPlus = b1;
        previousMinus = s.b - offsetB;
        previousPlus = s.b + offsetB;
    }
}

}  // namespace engine::line
