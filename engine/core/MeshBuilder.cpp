#include "engine/core/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
// More steps than this buys nothing on screen and costs every frame the mesh is drawn.
constexpr int MAX_SEGMENTS = 256;
// Per side of a tiled or banded face: beyond this the content is wrong, not detailed.
constexpr int MAX_CELLS = 1024;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void RequireSize(glm::vec3 size) {
    if (!Finite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
        throw ArgumentOutOfRangeError("size", "every side must be finite and positive");
}

void RequireSegments(int segments, int least) {
    if (segments < least || segments > MAX_SEGMENTS)
        throw ArgumentOutOfRangeError("segments",
                                      "expected " + std::to_string(least) + " to " + std::to_string(MAX_SEGMENTS));
}

// Round shapes go round in a multiple of four steps, so that they reach the ends of both axes: their bounds are then
// the size asked for.
int RoundSegments(int segments) {
    return (segments + 3) / 4 * 4;
}

float MinSide(glm::vec3 size) {
    return std::min({size.x, size.y, size.z});
}

void RequireBevel(float bevel, glm::vec3 size) {
    if (!std::isfinite(bevel) || bevel < 0.0f || bevel > 0.5f * MinSide(size))
        throw ArgumentOutOfRangeError("bevel", "expected 0 to half the smallest side");
}

// Every shape here winds outward and is closed or lies on another's outside, so it is one-sided.
std::shared_ptr<Mesh> NewMesh(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->oneSided = true;
    return mesh;
}

Color32 Shade(Color32 c, float f) {
    const auto s = [f](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v * f, 0.0f, 255.0f)));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// Appends vertices and triangles; each triangle is turned to face the side it is told is outward.
class Writer {
public:
    explicit Writer(Mesh& mesh, glm::vec3 offset = glm::vec3(0.0f)) : _mesh(mesh), _offset(offset) {}

    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, Color32 color) {
        _mesh.vertices.push_back(p + _offset);
        _mesh.normals.push_back(n);
        _mesh.uv.push_back(uv);
        _mesh.colors.push_back(color);
        return static_cast<std::uint32_t>(_mesh.vertices.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
        const glm::vec3 n = glm::cross(_mesh.vertices[b] - _mesh.vertices[a], _mesh.vertices[c] - _mesh.vertices[a]);
        // Collapsed triangles (a bevel of zero width) draw nothing and only confuse normals.
        if (glm::dot(n, n) <= 1e-14f) return;
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
    }

    // A quad given around its rim, split along a-c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    // A flat convex polygon given around its rim (either way), as a fan.
    void Polygon(const std::vector<glm::vec3>& points, glm::vec3 normal, glm::vec3 uvOrigin, glm::vec2 uvScale,
                 int uAxis, int vAxis, Color32 color) {
        if (points.size() < 3) return;
        const auto first = static_cast<std::uint32_t>(_mesh.vertices.size());
        for (const glm::vec3& p : points)
            Vertex(p, normal, {(p[uAxis] - uvOrigin[uAxis]) * uvScale.x, (p[vAxis] - uvOrigin[vAxis]) * uvScale.y},
                   color);
        for (std::uint32_t i = 1; i + 1 < points.size(); ++i) Triangle(first, first + i, first + i + 1, normal);
    }

private:
    Mesh& _mesh;
    glm::vec3 _offset;
};

// --- Rounded boxes -------------------------------------------------------------------------------------------------

// One face of a box: its outward axis and the two axes across it (as in Mesh::Box).
struct Face {
    int axis;
    float sign;
    int u, v;
};
constexpr std::array<Face, 6> FACES{
    {{0, 1, 2, 1}, {0, -1, 2, 1}, {1, 1, 0, 2}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 0, 1}}};

// Colours a cell of a face (by the face's index in FACES and the cell's centre); empty for one tint overall.
using CellColor = std::function<Color32(int face, glm::vec3 centre)>;

struct BoxStyle {
    float bevel = 0.0f;
    // Steps each face takes of a quarter round (it meets the next face half-way round).
    int halfSteps = 0;
    // Extra cuts across the flat part of the faces, per local axis, so that cells can take their own colours.
    std::array<std::vector<float>, 3> cuts;
    // One tint per face of FACES, where cells take no colours of their own.
    std::array<Color32, 6> tints{MeshBuilder::WHITE, MeshBuilder::WHITE, MeshBuilder::WHITE,
                                 MeshBuilder::WHITE, MeshBuilder::WHITE, MeshBuilder::WHITE};
    CellColor cellColor;
};

// The coordinates along one axis at which faces are cut: the rounded part in equal angles, then the flat part.
std::vector<float> AxisCoordinates(float half, float bevel, int halfSteps, const std::vector<float>& cuts) {
    const float inner = half - bevel;
    std::vector<float> xs;
    xs.push_back(-half);
    for (int j = halfSteps - 1; j >= 1; --j) xs.push_back(-inner - bevel * std::tan(0.25f * PI * j / halfSteps));
    xs.push_back(-inner);
    for (float c : cuts)
        if (c > -inner && c < inner) xs.push_back(c);
    xs.push_back(inner);
    for (int j = 1; j < halfSteps; ++j) xs.push_back(inner + bevel * std::tan(0.25f * PI * j / halfSteps));
    xs.push_back(half);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return b - a <= 1e-6f; }), xs.end());
    // The ends stay exact so that the bounds are the size asked for.
    xs.front() = -half;
    xs.back() = half;
    return xs;
}

void AddRoundedBox(Mesh& mesh, glm::vec3 size, const BoxStyle& style, glm::vec3 offset) {
    Writer out(mesh, offset);
    const glm::vec3 h = size * 0.5f;
    const float r = style.bevel;
    const glm::vec3 inner = h - glm::vec3(r);
    std::array<std::vector<float>, 3> coords;
    for (int a = 0; a < 3; ++a) coords[a] = AxisCoordinates(h[a], r, r > 0.0f ? style.halfSteps : 0, style.cuts[a]);

    // Where a point of the flat outer box lands on the rounded one, and its normal there.
    const auto place = [&](glm::vec3 p, const Face& f, glm::vec3& position, glm::vec3& normal) {
        const glm::vec3 c = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - c;
        if (d[f.u] == 0.0f && d[f.v] == 0.0f) {
            position = p;
            normal = glm::vec3(0.0f);
            normal[f.axis] = f.sign;
        } else {
            normal = glm::normalize(d);
            position = c + r * normal;
        }
    };

    for (std::size_t fi = 0; fi < FACES.size(); ++fi) {
        const Face& f = FACES[fi];
        glm::vec3 outward(0.0f);
        outward[f.axis] = f.sign;
        const std::vector<float>& us = coords[f.u];
        const std::vector<float>& vs = coords[f.v];
        const auto point = [&](std::size_t i, std::size_t j) {
            glm::vec3 p;
            p[f.axis] = f.sign * h[f.axis];
            p[f.u] = us[i];
            p[f.v] = vs[j];
            return p;
        };
        const auto uv = [&](glm::vec3 p) {
            return glm::vec2((p[f.u] + h[f.u]) / size[f.u], (p[f.v] + h[f.v]) / size[f.v]);
        };
        if (!style.cellColor) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (std::size_t i = 0; i < us.size(); ++i)
                for (std::size_t j = 0; j < vs.size(); ++j) {
                    glm::vec3 position, normal;
                    place(point(i, j), f, position, normal);
                    out.Vertex(position, normal, uv(point(i, j)), style.tints[fi]);
                }
            const auto at = [&](std::size_t i, std::size_t j) {
                return base + static_cast<std::uint32_t>(i * vs.size() + j);
            };
            for (std::size_t i = 0; i + 1 < us.size(); ++i)
                for (std::size_t j = 0; j + 1 < vs.size(); ++j)
                    out.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), outward);
            continue;
        }
        // Cells of their own colour need their own vertices.
        for (std::size_t i = 0; i + 1 < us.size(); ++i)
            for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
                const Color32 color = style.cellColor(static_cast<int>(fi), (point(i, j) + point(i + 1, j + 1)) * 0.5f);
                std::array<std::uint32_t, 4> corner{};
                const std::array<std::pair<std::size_t, std::size_t>, 4> ij{
                    {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}};
                for (std::size_t k = 0; k < 4; ++k) {
                    glm::vec3 position, normal;
                    const glm::vec3 p = point(ij[k].first, ij[k].second);
                    place(p, f, position, normal);
                    corner[k] = out.Vertex(position, normal, uv(p), color);
                }
                out.Quad(corner[0], corner[1], corner[2], corner[3], outward);
            }
    }
}

BoxStyle Style(float bevel, int segments, Color32 tint) {
    BoxStyle style;
    style.bevel = bevel;
    style.halfSteps = (segments + 1) / 2;
    style.tints.fill(tint);
    return style;
}

// Features of a slab's face pattern, as a fraction of the face's smaller side.
constexpr float PATTERN_FEATURE = 0.1f;

// Gives mesh a sharp box of the same size and tints as its low-detail stand-in, for when lost is below a pixel.
void AddSharpStandIn(Mesh& mesh, glm::vec3 size, const BoxStyle& sharp, float lost) {
    auto standIn = NewMesh(mesh.name + " (low detail)");
    AddRoundedBox(*standIn, size, sharp, glm::vec3(0.0f));
    mesh.lowDetail = std::move(standIn);
    mesh.lowDetailFeature = lost;
}

// --- Round shapes --------------------------------------------------------------------------------------------------

// The frame of a round shape: the axis it runs along and the two across it.
struct RoundFrame {
    int axis, a, b;
    explicit RoundFrame(MeshBuilder::Axis along)
        : axis(static_cast<int>(along)), a((axis + 1) % 3), b((axis + 2) % 3) {}
    glm::vec3 Point(float along, float x, float y) const {
        glm::vec3 p;
        p[axis] = along;
        p[a] = x;
        p[b] = y;
        return p;
    }
    glm::vec3 AxisDir(float sign) const { return Point(sign, 0.0f, 0.0f); }
};

// A wall around the axis at radii (ra, rb) from -half to +half; inward walls face the axis.
void AddWall(Writer& out, const RoundFrame& frame, float ra, float rb, float half, int segments, bool inward,
             Color32 color) {
    std::uint32_t previous = 0;
    for (int i = 0; i <= segments; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        // The normal of an ellipse at angle t points along (cos t / ra, sin t / rb).
        glm::vec3 n = glm::normalize(frame.Point(0.0f, c / ra, s / rb));
        if (inward) n = -n;
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const std::uint32_t lo = out.Vertex(frame.Point(-half, ra * c, rb * s), n, {u, 0.0f}, color);
        out.Vertex(frame.Point(half, ra * c, rb * s), n, {u, 1.0f}, color);
        if (i > 0) {
            const glm::vec3 faceOut =
                glm::normalize(frame.Point(0.0f, std::cos(t - PI / segments), std::sin(t - PI / segments)));
            out.Quad(previous, previous + 1, lo + 1, lo, inward ? -faceOut : faceOut);
        }
        previous = lo;
    }
}

// A flat band on the cap at along, between the fractions inner and outer of the radii (inner 0: a full disc).
void AddCapBand(Writer& out, const RoundFrame& frame, float ra, float rb, float along, float inner, float outer,
                int segments, Color32 color) {
    const glm::vec3 n = frame.AxisDir(along > 0.0f ? 1.0f : -1.0f);
    const auto uv = [&](float x, float y) { return glm::vec2(0.5f + 0.5f * x / ra, 0.5f + 0.5f * y / rb); };
    if (inner <= 0.0f) {
        std::vector<std::uint32_t> rim;
        for (int i = 0; i < segments; ++i) {
            const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
            const float x = outer * ra * std::cos(t), y = outer * rb * std::sin(t);
            rim.push_back(out.Vertex(frame.Point(along, x, y), n, uv(x, y), color));
        }
        for (std::size_t i = 1; i + 1 < rim.size(); ++i) out.Triangle(rim[0], rim[i], rim[i + 1], n);
        return;
    }
    std::uint32_t previous = 0;
    for (int i = 0; i <= segments; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i % segments) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        const std::uint32_t in = out.Vertex(frame.Point(along, inner * ra * c, inner * rb * s), n,
                                            uv(inner * ra * c, inner * rb * s), color);
        out.Vertex(frame.Point(along, outer * ra * c, outer * rb * s), n, uv(outer * ra * c, outer * rb * s), color);
        if (i > 0) out.Quad(previous, previous + 1, in + 1, in, n);
        previous = in;
    }
}

// --- Slab patterns -------------------------------------------------------------------------------------------------

using Poly = std::vector<glm::vec2>;

// Keeps the part of a convex polygon inside the rectangle |x| <= w, |y| <= h.
Poly ClipToRect(Poly poly, float w, float h) {
    const std::array<glm::vec3, 4> planes{{{1, 0, w}, {-1, 0, w}, {0, 1, h}, {0, -1, h}}};  // n.p <= d
    for (const glm::vec3& pl : planes) {
        Poly kept;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            const float da = pl.x * a.x + pl.y * a.y - pl.z, db = pl.x * b.x + pl.y * b.y - pl.z;
            if (da <= 0.0f) kept.push_back(a);
            if ((da < 0.0f) != (db < 0.0f) && da != db) kept.push_back(a + (b - a) * (da / (da - db)));
        }
        poly = std::move(kept);
        if (poly.empty()) break;
    }
    return poly;
}

Poly Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Poly Disc(glm::vec2 centre, float radius, int segments) {
    Poly poly;
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        poly.push_back(centre + radius * glm::vec2(std::cos(t), std::sin(t)));
    }
    return poly;
}

// The pattern's shapes on a face whose free area is |x| <= w, |y| <= h.
std::vector<Poly> PatternShapes(MeshBuilder::FacePattern pattern, float w, float h) {
    using P = MeshBuilder::FacePattern;
    std::vector<Poly> shapes;
    const float line = 0.1f * std::min(w, h);
    switch (pattern) {
        case P::Plain:
            break;
        case P::Pips: {
            shapes.push_back(Rect(-w, -0.25f * line, w, 0.25f * line));
            const float half = 0.5f * h;
            const float spread = 0.55f * std::min(w, half);
            const float radius = 0.17f * std::min(w, half);
            const glm::vec2 top(0.0f, half), bottom(0.0f, -half);
            for (const glm::vec2 o : {glm::vec2(-1, 1), glm::vec2(0, 0), glm::vec2(1, -1)})
                shapes.push_back(Disc(top + spread * o, radius, 10));
            for (const glm::vec2 o :
                 {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(0, 0), glm::vec2(1, -1), glm::vec2(1, 1)})
                shapes.push_back(Disc(bottom + spread * o, radius, 10));
            break;
        }
        case P::Stripes: {
            const glm::vec2 across = glm::normalize(glm::vec2(1.0f, 1.0f)), along(-across.y, across.x);
            const float reach = (w + h) * 0.70710678f;
            const int bands = 5;
            const float period = 2.0f * reach / bands;
            const float length = 2.0f * (w + h);
            for (int i = 0; i < bands; ++i) {
                const float c = -reach + (static_cast<float>(i) + 0.5f) * period;
                const glm::vec2 lo = across * (c - 0.25f * period), hi = across * (c + 0.25f * period);
                Poly band{lo - along * length, lo + along * length, hi + along * length, hi - along * length};
                shapes.push_back(ClipToRect(std::move(band), w, h));
            }
            break;
        }
        case P::Checker: {
            const int cols = 3;
            const int rows = std::max(1, static_cast<int>(std::lround(cols * h / w)));
            const float cw = 2.0f * w / cols, ch = 2.0f * h / static_cast<float>(rows);
            for (int i = 0; i < cols; ++i)
                for (int j = 0; j < rows; ++j)
                    if ((i + j) % 2 == 0)
                        shapes.push_back(Rect(-w + i * cw, -h + j * ch, -w + (i + 1) * cw, -h + (j + 1) * ch));
            break;
        }
        case P::Dots: {
            // A fixed scatter, so every copy of a skin looks the same.
            static constexpr std::array<glm::vec2, 11> SPOTS{{{-0.7f, 0.82f},
                                                              {0.35f, 0.7f},
                                                              {-0.1f, 0.45f},
                                                              {0.72f, 0.2f},
                                                              {-0.62f, 0.12f},
                                                              {0.1f, -0.08f},
                                                              {-0.3f, -0.4f},
                                                              {0.6f, -0.5f},
                                                              {-0.75f, -0.75f},
                                                              {0.2f, -0.85f},
                                                              {0.78f, 0.86f}}};
            const float radius = 0.12f * std::min(w, h);
            for (const glm::vec2 s : SPOTS) shapes.push_back(Disc({s.x * (w - radius), s.y * (h - radius)}, radius, 8));
            break;
        }
        case P::Ring:
            shapes.push_back(Rect(-w, h - line, w, h));
            shapes.push_back(Rect(-w, -h, w, -h + line));
            shapes.push_back(Rect(-w, -h + line, -w + line, h - line));
            shapes.push_back(Rect(w - line, -h + line, w, h - line));
            break;
        case P::Split:
            // Bolder than the other lines: it is the whole pattern.
            shapes.push_back(Rect(-w, -0.8f * line, w, 0.8f * line));
            break;
        case P::Grain: {
            static constexpr std::array<glm::vec2, 8> LINES{{{-0.82f, 0.35f},
                                                             {-0.55f, 0.5f},
                                                             {-0.31f, 0.3f},
                                                             {-0.1f, 0.45f},
                                                             {0.14f, 0.3f},
                                                             {0.37f, 0.55f},
                                                             {0.6f, 0.35f},
                                                             {0.85f, 0.4f}}};
            for (const glm::vec2 l : LINES) {
                const float x = l.x * w, half = 0.5f * l.y * line;
                shapes.push_back(Rect(x - half, -h, x + half, h));
            }
            break;
        }
    }
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [](const Poly& p) { return p.size() < 3; }),
                 shapes.end());
    return shapes;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::BevelledBox(glm::vec3 size, float bevel, int segments, Color32 tint,
                                               std::string name) {
    RequireSize(size);
    RequireBevel(bevel, size);
    if (bevel > 0.0f) RequireSegments(segments, 1);
    auto mesh = NewMesh(std::move(name));
    AddRoundedBox(*mesh, size, Style(bevel, segments, tint), glm::vec3(0.0f));
    if (bevel > 0.0f) AddSharpStandIn(*mesh, size, Style(0.0f, 0, tint), bevel);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::ShadedBox(glm::vec3 size, float bevel, int segments, Color32 top, Color32 sides,
                                             Color32 bottom, std::string name) {
    RequireSize(size);
    RequireBevel(bevel, size);
    if (bevel > 0.0f) RequireSegments(segments, 1);
    BoxStyle style = Style(bevel, segments, sides);
    for (std::size_t f = 0; f < FACES.size(); ++f)
        if (FACES[f].axis == 1) style.tints[f] = FACES[f].sign > 0.0f ? top : bottom;
    auto mesh = NewMesh(std::move(name));
    AddRoundedBox(*mesh, size, style, glm::vec3(0.0f));
    if (bevel > 0.0f) {
        BoxStyle sharp = style;
        sharp.bevel = 0.0f;
        sharp.halfSteps = 0;
        AddSharpStandIn(*mesh, size, sharp, bevel);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::PatternedSlab(glm::vec3 size, float bevel, int segments, FacePattern pattern,
                                                 Color body, Color accent, std::string name) {
    RequireSize(size);
    RequireBevel(bevel, size);
    if (bevel > 0.0f) RequireSegments(segments, 1);
    if (static_cast<int>(pattern) < 0 || static_cast<int>(pattern) >= FACE_PATTERN_COUNT)
        throw ArgumentOutOfRangeError("pattern", "unknown face pattern");
    auto mesh = NewMesh(std::move(name));
    const glm::vec3 h = size * 0.5f;
    // The pattern keeps off the rounded edges by a margin.
    const float margin = 0.04f * std::min(size.x, size.y);
    const float freeW = h.x - bevel - margin, freeH = h.y - bevel - margin;
    const std::vector<Poly> shapes =
        freeW > 0.0f && freeH > 0.0f ? PatternShapes(pattern, freeW, freeH) : std::vector<Poly>{};
    glm::vec3 bodySize = size;
    // The pattern lies just over the faces, so the body gives up that much thickness and the bounds stay the size.
    if (!shapes.empty()) bodySize.z = std::max(size.z - 2.0f * DECAL_LIFT, 0.5f * size.z);
    AddRoundedBox(*mesh, bodySize, Style(std::min(bevel, 0.5f * MinSide(bodySize)), segments, body.ToColor32()),
                  glm::vec3(0.0f));
    Writer out(*mesh);
    const Color32 ink = accent.ToColor32();
    for (const float side : {1.0f, -1.0f})
        for (const Poly& shape : shapes) {
            std::vector<glm::vec3> points;
            points.reserve(shape.size());
            for (const glm::vec2 p : shape) points.emplace_back(p.x, p.y, side * h.z);
            out.Polygon(points, {0.0f, 0.0f, side}, -h, {1.0f / size.x, 1.0f / size.y}, 0, 1, ink);
        }
    // Far off, the pattern's spots and lines (about a tenth of the face) go with the bevel.
    const float lost = shapes.empty() ? bevel : std::max(bevel, PATTERN_FEATURE * std::min(size.x, size.y));
    if (lost > 0.0f) AddSharpStandIn(*mesh, size, Style(0.0f, 0, body.ToColor32()), lost);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(glm::vec3 size, Axis axis, int segments, Color32 tint, std::string name) {
    RequireSize(size);
    RequireSegments(segments, 3);
    segments = RoundSegments(segments);
    auto mesh = NewMesh(std::move(name));
    Writer out(*mesh);
    const RoundFrame frame(axis);
    const float half = 0.5f * size[frame.axis], ra = 0.5f * size[frame.a], rb = 0.5f * size[frame.b];
    AddWall(out, frame, ra, rb, half, segments, false, tint);
    AddCapBand(out, frame, ra, rb, half, 0.0f, 1.0f, segments, tint);
    AddCapBand(out, frame, ra, rb, -half, 0.0f, 1.0f, segments, tint);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Coin(glm::vec3 size, int segments, std::string name) {
    RequireSize(size);
    RequireSegments(segments, 3);
    segments = RoundSegments(segments);
    auto mesh = NewMesh(std::move(name));
    Writer out(*mesh);
    const RoundFrame frame(Axis::Z);
    const float half = 0.5f * size.z, ra = 0.5f * size.x, rb = 0.5f * size.y;
    // A shaded centre inside a bright rim reads as a struck coin under any light.
    constexpr float CENTRE = 0.76f;
    const Color32 rim = WHITE, centre = Shade(WHITE, 0.8f), edge = Shade(WHITE, 0.9f);
    AddWall(out, frame, ra, rb, half, segments, false, edge);
    for (const float side : {half, -half}) {
        AddCapBand(out, frame, ra, rb, side, CENTRE, 1.0f, segments, rim);
        AddCapBand(out, frame, ra, rb, side, 0.0f, CENTRE, segments, centre);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Ring(glm::vec3 size, float holeFraction, Axis axis, int segments, Color32 tint,
                                        std::string name) {
    RequireSize(size);
    RequireSegments(segments, 3);
    segments = RoundSegments(segments);
    if (!(holeFraction > 0.0f && holeFraction < 1.0f))
        throw ArgumentOutOfRangeError("holeFraction", "expected more than 0 and less than 1");
    auto mesh = NewMesh(std::move(name));
    Writer out(*mesh);
    const RoundFrame frame(axis);
    const float half = 0.5f * size[frame.axis], ra = 0.5f * size[frame.a], rb = 0.5f * size[frame.b];
    AddWall(out, frame, ra, rb, half, segments, false, tint);
    AddWall(out, frame, holeFraction * ra, holeFraction * rb, half, segments, true, tint);
    AddCapBand(out, frame, ra, rb, half, holeFraction, 1.0f, segments, tint);
    AddCapBand(out, frame, ra, rb, -half, holeFraction, 1.0f, segments, tint);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Key(glm::vec3 size, int segments, std::string name) {
    RequireSize(size);
    RequireSegments(segments, 3);
    if (size.x > size.y) throw ArgumentOutOfRangeError("size", "a key is taller than wide");
    auto mesh = NewMesh(std::move(name));
    const float w = size.x, h = size.y, t = size.z;
    const float bowY = 0.5f * h - 0.5f * w;
    Append(*mesh, *Ring({w, w, t}, 0.45f, Axis::Z, segments), {0.0f, bowY, 0.0f});
    // The shaft reaches up into the bow's metal, so no seam shows where they meet.
    const float shaftW = 0.28f * w, shaftT = 0.6f * t, shaftTop = bowY - 0.35f * w;
    Append(*mesh, *BevelledBox({shaftW, shaftTop + 0.5f * h, shaftT}, 0.0f, 0),
           {0.0f, 0.5f * (shaftTop - 0.5f * h), 0.0f});
    const auto tooth = [&](float reach, float y0, float y1) {
        const float x1 = reach * w;
        Append(*mesh, *BevelledBox({x1, y1 - y0, shaftT}, 0.0f, 0), {0.5f * x1, 0.5f * (y0 + y1), 0.0f});
    };
    tooth(0.44f, -0.5f * h, -0.5f * h + 0.1f * h);
    tooth(0.36f, -0.5f * h + 0.17f * h, -0.5f * h + 0.25f * h);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Chest(glm::vec3 size, float bevel, std::string name) {
    RequireSize(size);
    RequireBevel(bevel, size);
    auto mesh = NewMesh(std::move(name));
    const glm::vec3 h = size * 0.5f;
    constexpr float BODY = 0.62f;
    const glm::vec3 body{0.92f * size.x, BODY * size.y, 0.92f * size.z};
    const glm::vec3 lid{size.x, (1.0f - BODY) * size.y, size.z};
    const auto fit = [bevel](glm::vec3 s) { return std::min(bevel, 0.5f * MinSide(s)); };
    Append(*mesh, *BevelledBox(body, fit(body), 4), {0.0f, -h.y + 0.5f * body.y, 0.0f});
    Append(*mesh, *BevelledBox(lid, fit(lid), 4, Shade(WHITE, 0.92f)), {0.0f, h.y - 0.5f * lid.y, 0.0f});
    // The lock straddles the seam under the lid and stands out of the body as far as the lid does.
    const glm::vec3 lock{0.16f * size.x, 0.2f * size.y, 0.05f * size.z};
    Append(*mesh, *BevelledBox(lock, 0.0f, 0, Color32{90, 70, 40, 255}), {0.0f, -h.y + body.y, -h.z + 0.5f * lock.z});
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::CheckerPlane(glm::vec2 size, glm::ivec2 cells, Color32 first, Color32 second,
                                                std::string name) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f || size.y <= 0.0f)
        throw ArgumentOutOfRangeError("size", "both sides must be finite and positive");
    if (cells.x < 1 || cells.y < 1 || cells.x > MAX_CELLS || cells.y > MAX_CELLS)
        throw ArgumentOutOfRangeError("cells", "expected 1 to " + std::to_string(MAX_CELLS) + " per side");
    auto mesh = NewMesh(std::move(name));
    Writer out(*mesh);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const auto coord = [](int i, int n, float side) {
        // The last line is the edge itself, so the bounds are exact.
        return i == n ? 0.5f * side : -0.5f * side + side * static_cast<float>(i) / static_cast<float>(n);
    };
    for (int i = 0; i < cells.x; ++i)
        for (int j = 0; j < cells.y; ++j) {
            const float x0 = coord(i, cells.x, size.x), x1 = coord(i + 1, cells.x, size.x);
            const float z0 = coord(j, cells.y, size.y), z1 = coord(j + 1, cells.y, size.y);
            const Color32 color = (i + j) % 2 == 0 ? first : second;
            const auto v = [&](float x, float z) {
                return out.Vertex({x, 0.0f, z}, up, {x / size.x + 0.5f, z / size.y + 0.5f}, color);
            };
            out.Quad(v(x0, z0), v(x0, z1), v(x1, z1), v(x1, z0), up);
        }
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Tiles(glm::vec3 size, float tileSize, glm::vec2 gridOrigin, float bevel,
                                         Color32 first, Color32 second, Color32 side, std::string name) {
    RequireSize(size);
    RequireBevel(bevel, size);
    if (!std::isfinite(tileSize) || tileSize <= 0.0f || size.x / tileSize > MAX_CELLS || size.z / tileSize > MAX_CELLS)
        throw ArgumentOutOfRangeError(
            "tileSize", "expected a positive size giving at most " + std::to_string(MAX_CELLS) + " tiles a side");
    // Tiles are counted in whole numbers; an origin millions of tiles away is a content fault.
    constexpr float FARTHEST_TILE = 1e6f;
    if (!(std::abs(gridOrigin.x / tileSize) < FARTHEST_TILE && std::abs(gridOrigin.y / tileSize) < FARTHEST_TILE))
        throw ArgumentOutOfRangeError("gridOrigin", "expected within a million tiles of the grid's origin");
    BoxStyle style = Style(bevel, 2, side);
    const glm::vec3 h = size * 0.5f;
    // Tile lines fall where the grid coordinate (local + origin) is a whole number of tiles.
    const auto lines = [&](float half, float origin) {
        std::vector<float> cuts;
        for (float k = std::ceil((-half + origin) / tileSize); k * tileSize - origin < half; k += 1.0f)
            cuts.push_back(k * tileSize - origin);
        return cuts;
    };
    style.cuts[0] = lines(h.x, gridOrigin.x);
    style.cuts[2] = lines(h.z, gridOrigin.y);
    style.cellColor = [=](int face, glm::vec3 c) {
        if (FACES[static_cast<std::size_t>(face)].axis != 1 || FACES[static_cast<std::size_t>(face)].sign < 0.0f)
            return side;
        const auto i = static_cast<long>(std::floor((c.x + gridOrigin.x) / tileSize));
        const auto k = static_cast<long>(std::floor((c.z + gridOrigin.y) / tileSize));
        return (i + k) % 2 == 0 ? first : second;
    };
    auto mesh = NewMesh(std::move(name));
    AddRoundedBox(*mesh, size, style, glm::vec3(0.0f));
    if (bevel > 0.0f) {
        BoxStyle sharp = style;
        sharp.bevel = 0.0f;
        sharp.halfSteps = 0;
        AddSharpStandIn(*mesh, size, sharp, bevel);
    }
    return mesh;
}

void MeshBuilder::Append(Mesh& mesh, const Mesh& part, glm::vec3 offset) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Attributes a mesh left empty take their defaults, so that every list stays one per vertex.
    mesh.normals.resize(base, glm::vec3(0.0f, 1.0f, 0.0f));
    mesh.uv.resize(base, glm::vec2(0.0f));
    mesh.colors.resize(base, WHITE);
    for (const glm::vec3& v : part.vertices) mesh.vertices.push_back(v + offset);
    mesh.normals.insert(mesh.normals.end(), part.normals.begin(), part.normals.end());
    mesh.uv.insert(mesh.uv.end(), part.uv.begin(), part.uv.end());
    mesh.colors.insert(mesh.colors.end(), part.colors.begin(), part.colors.end());
    const std::size_t count = mesh.vertices.size();
    mesh.normals.resize(count, glm::vec3(0.0f, 1.0f, 0.0f));
    mesh.uv.resize(count, glm::vec2(0.0f));
    mesh.colors.resize(count, WHITE);
    for (std::uint32_t i : part.indices) mesh.indices.push_back(base + i);
}

}  // namespace engine
