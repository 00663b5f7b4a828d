#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/line/Ribbon.h"

using namespace engine::line;
using engine::Color32;
using engine::Mesh;
using Points = std::vector<glm::vec3>;

namespace {

// Looking straight down (the default view), half a world unit per pixel.
LineView TopDown(float worldPerPixel = 0.5f) {
    LineView view;
    view.worldPerPixel = worldPerPixel;
    return view;
}

RibbonStyle Style(float pixelWidth, LineType type = LineType::Continuous, Joins joins = Joins::Weld,
                  float textureScale = 0.0f) {
    return RibbonStyle{pixelWidth, type, joins, textureScale};
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every triangle winds clockwise seen from the viewer (the engine's front faces) and has some area.
void ExpectFacesViewer(const Mesh& mesh, const LineView& view) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                        c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GE(glm::dot(n, view.TowardViewer(a)), 0.0f) << "triangle " << i / 3;
    }
}

const Points ZIGZAG{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {8, 0, 2}, {10, 0, 8}};

}  // namespace

TEST(Ribbon, VertexAndIndexCountsFollowTheLineTypeAndJoins) {
    struct Case {
        LineType type;
        Joins joins;
        std::size_t points, vertices, indices;
    };
    const Case cases[] = {
        {LineType::Continuous, Joins::Weld, 4, 8, 18},   // two per point, shared
        {LineType::Continuous, Joins::None, 4, 12, 18},  // four per segment
        {LineType::Continuous, Joins::Fill, 4, 14, 30},  // plus a centre and two wedges per inner point
        {LineType::Discrete, Joins::Weld, 5, 8, 12},     // pairs 0-1, 2-3; the odd point draws nothing
        {LineType::Discrete, Joins::Fill, 4, 8, 12},     // no joins between separate pieces
        {LineType::Continuous, Joins::Weld, 1, 0, 0},   {LineType::Continuous, Joins::Fill, 0, 0, 0},
        {LineType::Discrete, Joins::None, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Points points(ZIGZAG.begin(), ZIGZAG.begin() + static_cast<std::ptrdiff_t>(c.points));
        Mesh mesh;
        BuildRibbon(mesh, points, {}, Style(2.0f, c.type, c.joins), TopDown());
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.joins) << "/" << c.points);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.normals.size(), c.vertices);
        EXPECT_EQ(mesh.uv.size(), c.vertices);
        EXPECT_EQ(mesh.colors.size(), c.vertices);
        EXPECT_EQ(mesh.indices.size(), c.indices);
        for (std::uint32_t index : mesh.indices) EXPECT_LT(index, mesh.vertices.size());
    }
}

TEST(Ribbon, IsAsWideAsThePixelWidthInTheViewAndFacesIt) {
    // 4 pixels at half a unit per pixel: two units wide, flat on the ground under a top-down view.
    Mesh mesh;
    BuildRibbon(mesh, Points{{0, 0, 0}, {10, 0, 0}}, {}, Style(4.0f), TopDown());
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (const glm::vec3& v : mesh.vertices) {
        EXPECT_FLOAT_EQ(std::abs(v.z), 1.0f);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
    }
    for (const glm::vec3& n : mesh.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(glm::distance(mesh.vertices[0], mesh.vertices[1]), 2.0f);

    for (Joins joins : {Joins::Weld, Joins::None, Joins::Fill}) {
        BuildRibbon(mesh, ZIGZAG, {}, Style(4.0f, LineType::Continuous, joins), TopDown());
        ExpectFacesViewer(mesh, TopDown());
    }

    // In perspective the world width grows with depth, so the screen width stays the same.
    LineView perspective;
    perspective.orthographic = false;
    perspective.position = {0, 0, 0};
    perspective.forward = {0, 0, 1};
    perspective.worldPerPixel = 0.01f;
    BuildRibbon(mesh, Points{{0, 0, 10}, {0, 5, 20}}, {}, Style(10.0f), perspective);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_NEAR(glm::distance(mesh.vertices[0], mesh.vertices[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(mesh.vertices[2], mesh.vertices[3]), 2.0f, 1e-4f);
    ExpectFacesViewer(mesh, perspective);
}

TEST(Ribbon, WeldedCornersMeetOnTheMitreAndSharpTurnsAreCapped) {
    Mesh mesh;
    // A right-angle turn, one unit half width: the corner vertices sit sqrt(2) from the corner point.
    BuildRibbon(mesh, Points{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, {}, Style(2.0f), TopDown(1.0f));
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_NEAR(glm::distance(mesh.vertices[2], glm::vec3(4, 0, 0)), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(glm::distance(mesh.vertices[3], glm::vec3(4, 0, 0)), std::sqrt(2.0f), 1e-5f);
    // Both edges keep their distance from the centre line: the outer corner is (5, 0, -1), the inner (3, 0, 1).
    const glm::vec3 outer = mesh.vertices[2].x > 4.0f ? mesh.vertices[2] : mesh.vertices[3];
    EXPECT_NEAR(outer.x, 5.0f, 1e-5f);
    EXPECT_NEAR(outer.z, -1.0f, 1e-5f);

    // Turning almost straight back would reach far out; the corner stops at the mitre limit.
    BuildRibbon(mesh, Points{{0, 0, 0}, {4, 0, 0}, {0, 0, 0.01f}}, {}, Style(2.0f), TopDown(1.0f));
    EXPECT_LE(glm::distance(mesh.vertices[2], glm::vec3(4, 0, 0)), MITER_LIMIT + 1e-4f);
    // Turning exactly back keeps the plain width.
    BuildRibbon(mesh, Points{{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, {}, Style(2.0f), TopDown(1.0f));
    EXPECT_NEAR(glm::distance(mesh.vertices[2], glm::vec3(4, 0, 0)), 1.0f, 1e-5f);
}

TEST(Ribbon, ColoursFollowTheSegments) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 128}, white{255, 255, 255, 255};
    const std::vector<Color32> colours{red, green, blue};
    const Points line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Mesh mesh;

    // Separate quads: four vertices per segment, each in its segment's colour.
    BuildRibbon(mesh, line, colours, Style(1.0f, LineType::Continuous, Joins::None), TopDown());
    for (std::size_t v = 0; v < mesh.colors.size(); ++v) EXPECT_EQ(mesh.colors[v], colours[v / 4]) << v;

    // Welded: the two vertices of a point take the colour of the segment starting there, the end point the last.
    BuildRibbon(mesh, line, colours, Style(1.0f), TopDown());
    const std::vector<Color32> welded{red, red, green, green, blue, blue, blue, blue};
    EXPECT_EQ(mesh.colors, welded);

    // A short list repeats its last colour; an empty one draws white.
    BuildRibbon(mesh, line, std::vector<Color32>{red}, Style(1.0f), TopDown());
    for (const Color32& c : mesh.colors) EXPECT_EQ(c, red);
    BuildRibbon(mesh, line, {}, Style(1.0f), TopDown());
    for (const Color32& c : mesh.colors) EXPECT_EQ(c, white);
}

TEST(Ribbon, TextureRunsAlongTheLineAcrossFromSideToSide) {
    const Points line{{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};  // lengths 1 and 3
    Mesh mesh;
    BuildRibbon(mesh, line, {}, Style(2.0f), TopDown(1.0f));  // two units wide
    const std::vector<float> stretched{0.0f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f};
    for (std::size_t v = 0; v < mesh.uv.size(); ++v) {
        EXPECT_FLOAT_EQ(mesh.uv[v].x, stretched[v]) << v;
        EXPECT_FLOAT_EQ(mesh.uv[v].y, v % 2 == 0 ? 0.0f : 1.0f) << v;
    }
    // Scale 0.5 on a two-unit ribbon: one repeat per unit along the line.
    BuildRibbon(mesh, line, {}, Style(2.0f, LineType::Continuous, Joins::Weld, 0.5f), TopDown(1.0f));
    EXPECT_FLOAT_EQ(mesh.uv[2].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.uv[4].x, 4.0f);
    // Separate quads carry the same run.
    BuildRibbon(mesh, line, {}, Style(2.0f, LineType::Continuous, Joins::None), TopDown(1.0f));
    EXPECT_FLOAT_EQ(mesh.uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.uv[3].x, 0.25f);
    EXPECT_FLOAT_EQ(mesh.uv[4].x, 0.25f);
    EXPECT_FLOAT_EQ(mesh.uv[7].x, 1.0f);
}

TEST(Ribbon, RepeatedPointsAndSegmentsSeenEndOnBorrowANeighboursSide) {
    // A repeated point and a vertical step under a top-down view have no side of their own.
    const Points line{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {4, 3, 0}};
    Mesh mesh;
    for (Joins joins : {Joins::Weld, Joins::None, Joins::Fill}) {
        BuildRibbon(mesh, line, {}, Style(2.0f, LineType::Continuous, joins), TopDown(1.0f));
        for (const glm::vec3& v : mesh.vertices) {
            ASSERT_TRUE(Finite(v));
            // Fill's centre vertices sit on the line itself.
            if (joins != Joins::Fill) {
                EXPECT_FLOAT_EQ(std::abs(v.z), 1.0f);
            }
        }
        for (const glm::vec3& n : mesh.normals) ASSERT_TRUE(Finite(n));
    }
    // Only end-on segments: any side across the view still gives a finite ribbon of the right width.
    BuildRibbon(mesh, Points{{1, 0, 1}, {1, 5, 1}}, {}, Style(2.0f), TopDown(1.0f));
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (const glm::vec3& v : mesh.vertices) ASSERT_TRUE(Finite(v));
    EXPECT_FLOAT_EQ(glm::distance(mesh.vertices[0], mesh.vertices[1]), 2.0f);
    // A negative or NaN width draws nothing wide, but nothing broken.
    BuildRibbon(mesh, Points{{0, 0, 0}, {1, 0, 0}}, {}, Style(std::nanf("")), TopDown());
    for (const glm::vec3& v : mesh.vertices) ASSERT_TRUE(Finite(v));
}

TEST(Ribbon, VerticesAreWrittenInTheGivenLocalSpace) {
    Mesh mesh;
    const glm::mat4 worldToLocal = glm::translate(glm::mat4(1.0f), glm::vec3(-10, 0, 0));
    BuildRibbon(mesh, Points{{10, 0, 0}, {12, 0, 0}}, {}, Style(2.0f), TopDown(1.0f), worldToLocal);
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].x, 2.0f);
    EXPECT_EQ(mesh.normals[0], glm::vec3(0, 1, 0));
}

TEST(Ribbon, PointAtLengthWalksTheDrawnSegments) {
    const Points points{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {3, 0, 10}};
    struct Case {
        LineType type;
        float distance;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {LineType::Continuous, 0.0f, {0, 0, 0}},  {LineType::Continuous, 1.5f, {1.5f, 0, 0}},
        {LineType::Continuous, 3.0f, {3, 0, 0}},  {LineType::Continuous, 5.0f, {3, 0, 2}},
        {LineType::Continuous, 99.f, {3, 0, 10}}, {LineType::Continuous, -1.f, {0, 0, 0}},
        {LineType::Discrete, 4.0f, {3, 0, 5}},  // 0-1 is 3 long, then 2-3 from (3, 0, 4)
        {LineType::Discrete, 99.f, {3, 0, 10}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = PointAtLength(points, c.type, c.distance);
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-5f) << int(c.type) << " at " << c.distance;
    }
    EXPECT_FLOAT_EQ(Length(points, LineType::Continuous), 13.0f);
    EXPECT_FLOAT_EQ(Length(points, LineType::Discrete), 9.0f);
    EXPECT_EQ(PointAtLength({}, LineType::Continuous, 1.0f), glm::vec3(0.0f));
    EXPECT_EQ(PointAtLength(Points{{1, 2, 3}}, LineType::Continuous, 1.0f), glm::vec3(1, 2, 3));
}
