/*
 * Checks Line3D from its list of points to the mesh that is drawn. Points, width and colour can be
 * set on a bare component, while Initialize creates the ribbon object and, on first use, one
 * reference camera shared by all lines. After that, changes to the line reach the ribbon when a
 * frame is stepped, so the mesh checks follow a step. Width is given in world units and converted
 * to pixels through the screen height.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Weak.h"
#include "engine/line/Bezier.h"
#include "engine/line/RibbonLine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/player/Line3D.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using Points = std::vector<glm::vec3>;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Leaves Initialize to the caller, because the tests of points, width and colour need no ribbon.
Line3D& MakeLine(const char* name = "Line") {
    return engine::GameObject::Create(name).AddComponent<Line3D>();
}

TEST(Line3D, NudgesAPointStackedExactlyAboveTheLastOne) {
    HeadlessGame game("Line3D.Nudge");
    Line3D& line = MakeLine();
    line.AddPoint({1, 5, 2});
    line.AddPoint({1, 0, 2});  // same x and z: x moves by 0.0001
    line.AddPoint({3, 0, 2});  // same z only: kept
    line.AddPoints(Points{{3, 0, 4}, {3, 7, 4}});
    // The fourth point shares only x with the one before it and is kept. The fifth shares both x
    // and z, so its x becomes 3.0001. The height difference plays no part.
    const Points expected{{1, 5, 2}, {1.0001f, 0, 2}, {3, 0, 2}, {3, 0, 4}, {3.0001f, 7, 4}};
    ASSERT_EQ(line.points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(line.points()[i], expected[i]) << i;

    line.RemovePointAt(0);
    EXPECT_EQ(line.points().front(), glm::vec3(1.0001f, 0, 2));
    // Four points remain after the removal, so the valid indices are 0 to 3 and 4 is the first one
    // past the end.
    EXPECT_THROW(line.RemovePointAt(4), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(line.RemovePointAt(-1), engine::ArgumentOutOfRangeError);
    line.Clear();
    EXPECT_TRUE(line.points().empty());
}

TEST(Line3D, PixelWidthFollowsTheScreenHeightAndTheColourIsQuantised) {
    HeadlessGame game("Line3D.Width");
    Line3D& line = MakeLine();
    engine::ui::Screen::SetResolution(1080, 1920);
    // The expected values fit width * screen height / 2000. A width of 1 gives 1920 / 2000 = 0.96,
    // and 2.5 on 1280 rows gives 3200 / 2000 = 1.6.
    EXPECT_FLOAT_EQ(line.pixelWidth(), 0.96f);
    line.setWidth(2.5f);
    engine::ui::Screen::SetResolution(720, 1280);
    EXPECT_FLOAT_EQ(line.pixelWidth(), 1.6f);
    EXPECT_THROW(line.setWidth(-1.0f), engine::ArgumentOutOfRangeError);

    EXPECT_EQ(line.color(), engine::Color::Gray());
    line.setColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Colour is held in eight bits per channel: 0.5 * 255 = 127.5 rounds to 128, which reads back
    // as about 0.502 instead of 0.5.
    const float q = 128.0f / 255.0f;
    EXPECT_EQ(line.color(), engine::Color(q, q, q, 1.0f));
}

TEST(Line3D, MakeCurveFillsSegmentsPlusOneBezierPoints) {
    HeadlessGame game("Line3D.Curve");
    Line3D& line = MakeLine();
    // This point must be gone afterwards: the curve replaces the list instead of adding to it, so
    // four segments leave exactly five points.
    line.AddPoint({9, 9, 9});
    const glm::vec3 a1{0, 0, 0}, c1{0, 0, 5}, a2{10, 0, 5}, c2{10, 0, 0};
    line.MakeCurve(a1, c1, a2, c2, 4);
    ASSERT_EQ(line.points().size(), 5u);
    // The arguments run anchor, control, anchor, control, so the curve ends at the third one.
    // Halfway, at t = 0.5, it passes through (5, 0, 2.5).
    for (int i = 0; i <= 4; ++i)
        ExpectNear(line.points()[static_cast<std::size_t>(i)],
                   engine::line::CubicBezier(a1, c1, a2, c2, static_cast<float>(i) / 4.0f));
    EXPECT_EQ(line.points().front(), a1);
    EXPECT_EQ(line.points().back(), a2);
    EXPECT_THROW(line.MakeCurve(a1, c1, a2, c2, 0), engine::ArgumentOutOfRangeError);
}

TEST(Line3D, InitializeMakesOneSharedTopDownReferenceCameraThatOutlivesSceneLoads) {
    HeadlessGame game("Line3D.Camera");
    Line3D& first = MakeLine("First");
    first.Initialize();
    engine::Camera* camera = Line3D::LineCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "LineCamera");
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), Line3D::CameraSize);
    EXPECT_FLOAT_EQ(camera->depth(), -100.0f);
    // The camera is disabled because it serves only as the reference for the lines' sizes and must
    // not render.
    EXPECT_FALSE(camera->enabled());
    ExpectNear(camera->transform().position(), {0, 500, 0});
    ExpectNear(camera->transform().forward(), {0, -1, 0});

    Line3D& second = MakeLine("Second");
    second.Initialize();
    EXPECT_EQ(Line3D::LineCamera(), camera);
    // CreateCamera hands back the existing camera when there is one, so calling it again cannot
    // leave a second behind.
    EXPECT_EQ(&Line3D::CreateCamera(), camera);
    EXPECT_EQ(first.line()->referenceCamera(), camera);
    EXPECT_EQ(second.line()->referenceCamera(), camera);

    // Kept across a scene change.
    game.engine().sceneManager().RegisterScene("Next", [](engine::Scene&) {});
    engine::rx::Subscription load = game.engine().sceneManager().LoadScene("Next").Subscribe([](const auto&) {});
    game.Step(2);
    EXPECT_EQ(Line3D::LineCamera(), camera);
}

TEST(Line3D, DrawsItsPointsAsARibbonOfItsWidthInItsColourUnderItsObject) {
    HeadlessGame game("Line3D.Draw");
    engine::ui::Screen::SetResolution(1080, 1920);
    Line3D& line = MakeLine();
    line.gameObject().setLayer(9);
    line.gameObject().transform().setPosition({3, 0, 0});
    line.setWidth(0.5f);
    // Without joins a segment has four vertices of its own, so the three points give 8 and the
    // fourth point added later gives 12.
    line.setJoins(engine::line::Joins::None);
    line.AddPoints(Points{{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
    EXPECT_EQ(line.GetPointAtLength(3.0f), glm::vec3(0.0f));  // nothing drawn yet

    line.Initialize();
    engine::line::RibbonLine* ribbon = line.line();
    ASSERT_NE(ribbon, nullptr);
    engine::GameObject* object = ribbon->gameObject();
    EXPECT_EQ(object->name(), "LineMesh");
    EXPECT_EQ(object->layer(), 9);
    EXPECT_EQ(object->transform().parent(), &line.transform());
    line.Initialize();  // a second call changes nothing
    EXPECT_EQ(line.line(), ribbon);

    line.setColor(engine::Color::Red());
    game.Step();
    const engine::Mesh& mesh = ribbon->mesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Half a world unit wide, flat on the ground, in local space of the moved object.
    EXPECT_NEAR(glm::distance(mesh.vertices[0], mesh.vertices[1]), 0.5f, 1e-4f);
    // The first two vertices lie on either side of the first point, so their sum is twice that
    // point. In local space it is (0, 0, 0) - (3, 0, 0), which gives -6 in x.
    ExpectNear(mesh.vertices[0] + mesh.vertices[1], glm::vec3(-6, 0, 0));
    for (const engine::Color32& c : mesh.colors) EXPECT_EQ(c, (engine::Color32{255, 0, 0, 255}));
    // The first segment is 10 long, so a length of 12 ends 2 into the second one. The result is in
    // world space, unlike the vertices.
    ExpectNear(line.GetPointAtLength(12.0f), {2, 0, 10});

    // Options set later reach the line on the next frame; the width follows the screen height.
    line.setWidth(1.0f);
    line.AddPoint({5, 0, 20});
    game.Step();
    EXPECT_EQ(mesh.vertices.size(), 12u);
    EXPECT_NEAR(glm::distance(mesh.vertices[0], mesh.vertices[1]), 1.0f, 1e-4f);
    engine::ui::Screen::SetResolution(720, 1280);
    game.Step();
    // The pixel width shrinks with the screen height, and the world width must come out unchanged.
    EXPECT_NEAR(glm::distance(mesh.vertices[0], mesh.vertices[1]), 1.0f, 1e-4f);

    // The line object goes with the component.
    const engine::Weak<engine::GameObject> lineObject(object);
    engine::Destroy(line.gameObject());
    game.Step();
    EXPECT_TRUE(lineObject.expired());
}

}  // namespace
}  // namespace clackway
