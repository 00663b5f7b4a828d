/*
 * Builds meshes with MeshBuilder and checks their geometry instead of comparing them with stored
 * data. Corner and GeometricNormal read triangles back through the index list, Closed looks for
 * holes, and TopColorAt finds the colour at a point on a top face. The tests use these to check
 * winding, size, colours, low detail meshes, tile alignment and pattern placement. The last test
 * covers arguments that must be refused, by the parameter name carried in the error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/MeshBuilder.h"

namespace {

using engine::Color32;
using engine::Mesh;
using engine::MeshBuilder;
using Axis = MeshBuilder::Axis;
using FacePattern = MeshBuilder::FacePattern;

// Position of corner k (0 to 2) of a triangle. Three consecutive indices make one triangle, so
// triangle 2, corner 1 reads index 7.
glm::vec3 Corner(const Mesh& m, std::size_t triangle, int k) {
    return m.vertices[m.indices[triangle * 3 + static_cast<std::size_t>(k)]];
}

// The cross product of two edges points to the side from which the corners run counter-clockwise.
// It is left unnormalised because its length is twice the triangle's area, which callers use to
// find empty triangles and to sum areas.
glm::vec3 GeometricNormal(const Mesh& m, std::size_t t) {
    const glm::vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
    return glm::cross(b - a, c - a);
}

// Every directed edge (by position, so split vertices weld) is matched by its reverse: no holes, no flipped faces.
testing::AssertionResult Closed(const Mesh& m) {
    // Vertices at the same place may be stored several times with different normals or colours.
    // Giving them one shared id lets edges of neighbouring faces match, which their raw indices
    // would not.
    std::vector<glm::vec3> welded;
    std::vector<std::size_t> id(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        // The list size stands for "not found": if no welded point is within 1e-5, the vertex is
        // appended and that size is already its index.
        std::size_t found = welded.size();
        for (std::size_t j = 0; j < welded.size(); ++j)
            if (glm::distance(welded[j], m.vertices[i]) < 1e-5f) {
                found = j;
                break;
            }
        if (found == welded.size()) welded.push_back(m.vertices[i]);
        id[i] = found;
    }
    // Counts how often each directed edge occurs. Two neighbouring triangles with the same winding
    // cross their shared edge in opposite directions, so a solid has a b->a for each a->b.
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const std::size_t a = id[m.indices[i + static_cast<std::size_t>(k)]];
            const std::size_t b = id[m.indices[i + static_cast<std::size_t>((k + 1) % 3)]];
            // A new key starts at zero, so the first sighting counts as 1.
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // Counts are compared, not just presence, because welding can bring more than two faces
        // together on one edge. A flipped face shows up as two counts in one direction and none in
        // the other.
        if (reverse == edges.end() || reverse->second != count)
            return testing::AssertionFailure()
                   << "open or flipped edge " << welded[edge.first].x << "," << welded[edge.first].y << ","
                   << welded[edge.first].z << " -> " << welded[edge.second].x << "," << welded[edge.second].y << ","
                   << welded[edge.second].z;
    }
    return testing::AssertionSuccess();
}

// A mesh with the outer size it must fill and the checks that apply to it. The flags switch off
// tests that the shape can't pass by design, such as the outward test for a ring.
struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 size;
    bool convex;  // every face looks away from the centre
    bool closed;  // a solid without holes
};

// Runs one set of checks over the table of shapes. The sizes differ per axis in many rows so that
// swapped axes are noticed, and the rows include sharp, odd-segment and fully rounded boxes, where
// the bevel is half the thinnest side (0.1 of 0.2).
TEST(MeshBuilder, EveryShapeIsWellFormedFacesOutwardAndFillsItsSize) {
    const Color32 a{255, 255, 255, 255}, b{40, 40, 40, 255};
    const engine::Color red(1, 0, 0), blue(0, 0, 1);
    const glm::vec3 piece{0.6f, 1, 0.15f};
    const std::vector<Shape> shapes{
        {"sharp box", MeshBuilder::BevelledBox({1, 2, 3}, 0.0f, 0), {1, 2, 3}, true, true},
        {"bevelled box", MeshBuilder::BevelledBox(piece, 0.04f, 4), piece, true, true},
        {"odd segments", MeshBuilder::BevelledBox({1, 1, 1}, 0.2f, 5), {1, 1, 1}, true, true},
        {"fully rounded side", MeshBuilder::BevelledBox({1, 1, 0.2f}, 0.1f, 4), {1, 1, 0.2f}, true, true},
        {"shaded box", MeshBuilder::ShadedBox({0.2f, 0.6f, 2}, 0.05f, 2, a, b, b), {0.2f, 0.6f, 2}, true, true},
        {"plain slab", MeshBuilder::PatternedSlab(piece, 0.03f, 4, FacePattern::Plain, red, blue), piece, true, true},
        {"pips slab", MeshBuilder::PatternedSlab(piece, 0.03f, 4, FacePattern::Pips, red, blue), piece, true, false},
        {"cylinder y", MeshBuilder::Cylinder({1, 2, 1}, Axis::Y, 16), {1, 2, 1}, true, true},
        {"elliptic cylinder x", MeshBuilder::Cylinder({0.5f, 1, 2}, Axis::X, 7), {0.5f, 1, 2}, true, true},
        {"coin", MeshBuilder::Coin({0.5f, 0.5f, 0.08f}, 24), {0.5f, 0.5f, 0.08f}, true, true},
        {"ring", MeshBuilder::Ring({1, 0.2f, 1}, 0.5f, Axis::Y, 12), {1, 0.2f, 1}, false, true},
        {"key", MeshBuilder::Key({0.25f, 0.6f, 0.08f}, 16), {0.25f, 0.6f, 0.08f}, false, true},
        {"chest", MeshBuilder::Chest({1, 0.8f, 0.7f}, 0.05f), {1, 0.8f, 0.7f}, false, true},
        {"tiles", MeshBuilder::Tiles({3, 0.5f, 11}, 1.0f, {0.3f, 4}, 0.03f, a, b, b), {3, 0.5f, 11}, true, true},
        {"tiles sharp",
         MeshBuilder::Tiles({1.8f, 0.5f, 1.3f}, 0.5f, {0, 0}, 0.0f, a, b, b),
         {1.8f, 0.5f, 1.3f},
         true,
         true},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        // These are fatal assertions because the loops below index the arrays with these values;
        // going on after a failure would read outside them.
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        // Normals must have unit length and texture coordinates must stay in 0..1, with a small
        // allowance for float rounding.
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (const glm::vec2& t : m.uv)
            ASSERT_TRUE(t.x >= -1e-5f && t.x <= 1.00001f && t.y >= -1e-5f && t.y <= 1.00001f);
        // The shape must fill the requested size exactly and be centred on the origin, so callers
        // can place it by its middle.
        const engine::Bounds bounds = m.bounds();
        EXPECT_NEAR(glm::distance(bounds.size(), s.size), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-5f);

        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            const glm::vec3 g = GeometricNormal(m, t);
            ASSERT_GT(glm::length(g), 0.0f) << "triangle " << t << " has no area";
            // The triangle winds the way its vertex normals say it faces.
            const glm::vec3 shading =
                m.normals[m.indices[t * 3]] + m.normals[m.indices[t * 3 + 1]] + m.normals[m.indices[t * 3 + 2]];
            // A positive dot product means that the winding and the summed vertex normals agree on
            // the front side. The sum isn't normalised since only the sign matters.
            ASSERT_GT(glm::dot(g, shading), 0.0f) << "triangle " << t;
            // In a convex solid the line from the centre to a face's centroid leaves through its
            // front. The wall of a ring's hole faces the centre, so this can't be asked of concave
            // shapes.
            if (s.convex) {
                const glm::vec3 centroid = (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
                ASSERT_GT(glm::dot(g, centroid - bounds.center), 0.0f) << "triangle " << t << " faces inward";
            }
        }
        if (s.closed) {
            EXPECT_TRUE(Closed(m));
        }
    }
}

// Rounded and patterned shapes carry a sharp box of the same size and colours for when their detail is too small to
// see; sharp ones need none. Every generated shape is one-sided.
TEST(MeshBuilder, BevelledShapesCarryASharpStandInOfTheSameSizeAndColours) {
    const Color32 top{250, 240, 230, 255}, sides{120, 130, 140, 255}, bottom{10, 20, 30, 255};
    const glm::vec3 piece{0.6f, 1.0f, 0.15f};
    const engine::Color body(0.8f, 0.1f, 0.1f), ink(0.1f, 0.1f, 0.9f);
    const Color32 body32 = body.ToColor32();
    // Expected result for one mesh: the feature size at which detail is lost, and the colours the
    // low detail box must show on top, sides and bottom.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float lost;  // 0: no stand-in
        Color32 top, sides, bottom;
    };
    const Case cases[] = {
        {"sharp box", MeshBuilder::BevelledBox(piece, 0.0f, 0), 0.0f, {}, {}, {}},
        {"bevelled box", MeshBuilder::BevelledBox(piece, 0.03f, 2, sides), 0.03f, sides, sides, sides},
        {"shaded box", MeshBuilder::ShadedBox(piece, 0.03f, 2, top, sides, bottom), 0.03f, top, sides, bottom},
        {"plain slab", MeshBuilder::PatternedSlab(piece, 0.03f, 2, FacePattern::Plain, body, ink), 0.03f, body32,
         body32, body32},
        // The pattern's spots go with the stand-in too: a tenth of the face's smaller side.
        {"pips slab", MeshBuilder::PatternedSlab(piece, 0.03f, 2, FacePattern::Pips, body, ink), 0.06f, body32, body32,
         body32},
        {"coin", MeshBuilder::Coin({0.5f, 0.5f, 0.08f}, 24), 0.0f, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_TRUE(m.oneSided);
        // Exact comparison is fine here because 0.0f is written literally in the table. The
        // colours of such rows are never read.
        if (c.lost == 0.0f) {
            EXPECT_EQ(m.lowDetail, nullptr);
            continue;
        }
        ASSERT_NE(m.lowDetail, nullptr);
        const Mesh& standIn = *m.lowDetail;
        EXPECT_NEAR(m.lowDetailFeature, c.lost, 1e-6f);
        EXPECT_TRUE(standIn.oneSided);
        // The low detail box has no further level below it, so the chain ends after one step.
        EXPECT_EQ(standIn.lowDetail, nullptr);
        // A sharp box has 6 faces of 2 triangles with 3 indices each: 36.
        EXPECT_EQ(standIn.indices.size(), 36u);
        EXPECT_NEAR(glm::distance(standIn.bounds().size(), m.bounds().size()), 0.0f, 1e-5f);
        for (std::size_t v = 0; v < standIn.vertices.size(); ++v) {
            // The faces are axis aligned, so the y of a normal is about 1, 0 or -1 and a threshold
            // of 0.5 sorts vertices into top, sides and bottom.
            const float up = standIn.normals[v].y;
            const Color32 want = up > 0.5f ? c.top : up < -0.5f ? c.bottom : c.sides;
            const Color32 got = standIn.colors[v];
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "vertex " << v;
        }
    }
}

TEST(MeshBuilder, CheckerPlaneAlternatesItsColoursFacingUp) {
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const auto mesh = MeshBuilder::CheckerPlane({2, 0.6f}, {8, 2}, white, black);
    EXPECT_NEAR(glm::distance(mesh->bounds().size(), glm::vec3(2, 0, 0.6f)), 0.0f, 1e-6f);
    // 8 by 2 cells, each with two triangles of three indices, gives 96.
    ASSERT_EQ(mesh->indices.size(), 8u * 2u * 6u);
    std::map<std::pair<int, int>, Color32> cells;
    for (std::size_t t = 0; t < mesh->indices.size() / 3; ++t) {
        EXPECT_GT(GeometricNormal(*mesh, t).y, 0.0f);
        const glm::vec3 c = (Corner(*mesh, t, 0) + Corner(*mesh, t, 1) + Corner(*mesh, t, 2)) / 3.0f;
        // Turns a centroid into a cell number. Adding half the size moves the corner to zero, and
        // a cell measures 2 / 8 = 0.25 by 0.6 / 2 = 0.3. A centroid at x = -0.6 gives 0.4 / 0.25 =
        // 1.6, so column 1. Centroids lie well inside their cell, so rounding can't push them into
        // the next.
        const int i = static_cast<int>((c.x + 1.0f) / 0.25f), j = static_cast<int>((c.z + 0.3f) / 0.3f);
        // Both triangles of a cell write the same key, so 16 entries remain from 32 triangles.
        cells[{i, j}] = mesh->colors[mesh->indices[t * 3]];
    }
    ASSERT_EQ(cells.size(), 16u);
    for (const auto& [cell, color] : cells)
        EXPECT_EQ(color, (cell.first + cell.second) % 2 == 0 ? white : black) << cell.first << "," << cell.second;
}

// The colour a slab's top shows at local (x, z).
Color32 TopColorAt(const Mesh& m, float x, float z) {
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        const glm::vec3 a = Corner(m, t, 0), b = Corner(m, t, 1), c = Corner(m, t, 2);
        // Skips triangles that don't face up and those whose first vertex normal isn't straight
        // up, which leaves out the sloping bevels around the top.
        if (GeometricNormal(m, t).y <= 0.0f || glm::length(m.normals[m.indices[t * 3]] - glm::vec3(0, 1, 0)) > 1e-6f)
            continue;
        // The sign tells on which side of the line p->q the point lies, seen in the xz plane.
        const auto side = [&](glm::vec3 p, glm::vec3 q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        // The point is inside when it is on the same side of all three edges. Both signs are
        // accepted so the test doesn't depend on winding, and zero counts as inside, so a point on
        // a shared edge is still found.
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return m.colors[m.indices[t * 3]];
    }
    ADD_FAILURE() << "no top face at " << x << "," << z;
    return {};
}

TEST(MeshBuilder, TilesOfNeighbouringSlabsLineUpInTheirGrid) {
    // Two floors overlapping along x, each told where its centre is: the same place shows the same tile.
    const Color32 first{255, 255, 255, 255}, second{200, 200, 200, 255}, side{150, 150, 150, 255};
    const auto left = MeshBuilder::Tiles({3, 0.5f, 2}, 1.0f, {0.0f, 0.0f}, 0.02f, first, second, side);
    // This slab's centre is 1.3 along x in the grid, so a grid position x is x - 1.3 in its own
    // coordinates: 1.2 becomes -0.1.
    const auto right = MeshBuilder::Tiles({3, 0.5f, 2}, 1.0f, {1.3f, 0.0f}, 0.02f, first, second, side);
    for (const float x : {0.45f, 0.8f, 1.2f}) {
        for (const float z : {-0.6f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            const Color32 seen = TopColorAt(*left, x, z);
            EXPECT_EQ(seen, TopColorAt(*right, x - 1.3f, z));
            // The tile size is 1, so floor gives the tile number. It has to be floor, not a cast,
            // for negative positions: z = -0.6 is in tile -1, and with x = 1.2 the parity is 1 - 1
            // = 0, the first colour.
            const int parity = static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(z));
            EXPECT_EQ(seen, parity % 2 == 0 ? first : second);
        }
    }
}

// Walks through the patterns by number, once with sharp edges and once with a bevel, and picks out
// the accent triangles by colour. Their corners must lie on one of the two large z faces and stay
// clear of the bevel.
TEST(MeshBuilder, EveryPatternButPlainDrawsTheAccentOnBothBigFacesInsideTheEdges) {
    const glm::vec3 size{0.6f, 1.0f, 0.15f};
    const engine::Color body(0.2f, 0.3f, 0.8f), accent(1.0f, 0.9f, 0.1f);
    const Color32 ink = accent.ToColor32();
    for (int p = 0; p < MeshBuilder::FACE_PATTERN_COUNT; ++p) {
        const auto pattern = static_cast<FacePattern>(p);
        for (const float bevel : {0.0f, 0.07f}) {
            SCOPED_TRACE(testing::Message() << "pattern " << p << " bevel " << bevel);
            const auto mesh = MeshBuilder::PatternedSlab(size, bevel, 4, pattern, body, accent);
            // 2000 pieces are drawn each frame.
            EXPECT_LT(mesh->vertices.size(), 600u);
            EXPECT_NEAR(glm::distance(mesh->bounds().size(), size), 0.0f, 1e-6f);
            // Accent area per face: index 0 for the face towards +z, index 1 for the one towards
            // -z.
            float area[2] = {0.0f, 0.0f};
            for (std::size_t t = 0; t < mesh->indices.size() / 3; ++t) {
                const std::uint32_t first = mesh->indices[t * 3];
                if (!(mesh->colors[first] == ink)) continue;
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3 v = Corner(*mesh, t, k);
                    ASSERT_NEAR(std::abs(v.z), 0.5f * size.z, 1e-6f) << "accent off the big faces";
                    // The flat part of the face ends where the bevel begins: with a bevel of 0.07
                    // the limit in x is 0.3 - 0.07 = 0.23.
                    ASSERT_LT(std::abs(v.x), 0.5f * size.x - bevel) << "accent on an edge";
                    ASSERT_LT(std::abs(v.y), 0.5f * size.y - bevel) << "accent on an edge";
                }
                ASSERT_NEAR(std::abs(mesh->normals[first].z), 1.0f, 1e-6f);
                // Half the cross product's length is the triangle's area.
                area[mesh->normals[first].z > 0.0f ? 0 : 1] += 0.5f * glm::length(GeometricNormal(*mesh, t));
            }
            if (pattern == FacePattern::Plain) {
                EXPECT_EQ(area[0] + area[1], 0.0f);
                continue;
            }
            // Enough of each face to read at a glance, and the body still shows.
            for (const float a : area) {
                // The face measures 0.6 by 1.0, so the accent must cover between 0.012 and 0.36 on
                // each side. Checking the sides separately catches a pattern drawn on one of them
                // only.
                EXPECT_GT(a, 0.02f * size.x * size.y);
                EXPECT_LT(a, 0.6f * size.x * size.y);
            }
        }
    }
}

// Each case breaks one argument and names the parameter that the error must report. A bevel of
// 0.11 on a side of 0.2 is refused because two of them don't fit, while the shape table above
// accepts 0.1. NaN is refused too, though it fails ordinary comparisons.
TEST(MeshBuilder, RefusesShapesItCannotBuild) {
    using engine::ArgumentOutOfRangeError;
    const Color32 c{255, 255, 255, 255};
    // clang-format off
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"size", [] { MeshBuilder::BevelledBox({1, 0, 1}, 0.0f, 0); }},
        {"size", [] { MeshBuilder::Cylinder({1, -1, 1}, Axis::Y, 8); }},
        {"size", [] { MeshBuilder::Coin({1, 1, std::nanf("")}, 8); }},
        {"size", [] { MeshBuilder::Key({1, 0.5f, 0.1f}, 8); }},
        {"bevel", [] { MeshBuilder::BevelledBox({1, 1, 0.2f}, 0.11f, 4); }},
        {"bevel", [] { MeshBuilder::PatternedSlab({1, 1, 1}, -0.1f, 4, FacePattern::Pips, {}, {}); }},
        {"segments", [] { MeshBuilder::BevelledBox({1, 1, 1}, 0.1f, 0); }},
        {"segments", [] { MeshBuilder::Cylinder({1, 1, 1}, Axis::Y, 2); }},
        {"segments", [] { MeshBuilder::Ring({1, 1, 1}, 0.5f, Axis::Y, 100000); }},
        {"pattern", [] { MeshBuilder::PatternedSlab({1, 1, 1}, 0.0f, 4, static_cast<FacePattern>(8), {}, {}); }},
        {"holeFraction", [] { MeshBuilder::Ring({1, 1, 1}, 1.0f, Axis::Y, 8); }},
        {"cells", [=] { MeshBuilder::CheckerPlane({1, 1}, {0, 2}, c, c); }},
        {"tileSize", [=] { MeshBuilder::Tiles({1000, 1, 1}, 0.1f, {0, 0}, 0.0f, c, c, c); }},
        {"gridOrigin", [=] { MeshBuilder::Tiles({1, 1, 1}, 0.1f, {std::nanf(""), 0}, 0.0f, c, c, c); }},
    };
    // clang-format on
    for (const auto& [param, build] : cases) {
        try {
            build();
            // Reached only if the build returned normally. An exception of another type isn't
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error for " << param;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.paramName(), param);
        }
    }
}

}  // namespace
