#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/line/RibbonLine.h"
#include "engine/render/Camera.h"

using namespace engine::line;
using engine::Color32;
using engine::GameObject;

namespace {

struct RibbonLineFixture : ::testing::Test {
    engine::Engine engine;
    GameObject& owner = GameObject::Create("Owner");
    std::vector<glm::vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};

    void Frame() { engine.Step(0.02f); }
};

}  // namespace

TEST_F(RibbonLineFixture, OwnsAnObjectUnderItsParentThatShowsTheRibbonMesh) {
    RibbonLine line("LineMesh", points, "Textures/Dots", 2.0f, LineType::Continuous, Joins::Weld, &owner.transform());
    GameObject* object = line.gameObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "LineMesh");
    EXPECT_EQ(object->transform().parent(), &owner.transform());
    auto* filter = object->GetComponent<engine::MeshFilter>();
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->sharedMesh().get(), &line.mesh());
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), "Textures/Dots");

    line.Draw3D();
    EXPECT_EQ(line.mesh().vertices.size(), 6u);
    // The points are shared, not copied: changing the owner's list changes the next drawing.
    points.push_back({0, 0, 10});
    line.Draw3D();
    EXPECT_EQ(line.mesh().vertices.size(), 8u);
    EXPECT_FLOAT_EQ(line.GetLength(), 30.0f);
    EXPECT_EQ(line.GetPointAtLength(25.0f), glm::vec3(5, 0, 10));

    // Points are world positions even when the owner moves: the mesh is written in the object's local space.
    owner.transform().setPosition({100, 0, 0});
    line.Draw3D();
    EXPECT_FLOAT_EQ(line.mesh().vertices[0].x, -100.0f);
}

TEST_F(RibbonLineFixture, MeasuresItsWidthInTheReferenceCamerasPixels) {
    GameObject& cameraObject = GameObject::Create("LineCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setOrthographic(true);
    camera.setOrthographicSize(1000.0f);
    camera.setPixelSize(1080, 1920);
    cameraObject.transform().setLocalEulerAngles({90, 0, 0});
    cameraObject.transform().setPosition({0, 500, 0});

    // 0.96 pixels of 2000 world units over 1920 pixels: one world unit, lying on the ground.
    RibbonLine line("LineMesh", points, "", 0.96f, LineType::Continuous, Joins::None);
    line.setReferenceCamera(&camera);
    line.Draw3D();
    const engine::Mesh& mesh = line.mesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_NEAR(glm::distance(mesh.vertices[0], mesh.vertices[1]), 1.0f, 1e-4f);
    for (const glm::vec3& v : mesh.vertices) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);

    // Once the camera is gone the line falls back to one unit per pixel, facing up.
    engine::Destroy(cameraObject);
    Frame();
    EXPECT_EQ(line.referenceCamera(), nullptr);
    line.Draw3D();
    EXPECT_NEAR(glm::distance(line.mesh().vertices[0], line.mesh().vertices[1]), 0.96f, 1e-4f);
}

TEST_F(RibbonLineFixture, ColoursTheWholeLineOrOneSegment) {
    const Color32 grey{128, 128, 128, 255}, red{255, 0, 0, 255};
    RibbonLine line("LineMesh", points, "", 1.0f, LineType::Continuous, Joins::None);
    line.SetColor(grey);
    line.SetColor(red, 1);
    EXPECT_EQ(line.GetColor(0), grey);
    EXPECT_EQ(line.GetColor(1), red);
    EXPECT_THROW(line.SetColor(red, 2), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(line.SetColor(red, -1), engine::ArgumentOutOfRangeError);
    line.Draw3D();
    EXPECT_EQ(line.mesh().colors[0], grey);
    EXPECT_EQ(line.mesh().colors[4], red);
    // A new segment takes the whole line's colour; colouring the whole line again repaints every segment.
    points.push_back({0, 0, 10});
    line.Draw3D();
    EXPECT_EQ(line.mesh().colors[8], grey);
    line.SetColor(red);
    line.Draw3D();
    for (const Color32& c : line.mesh().colors) EXPECT_EQ(c, red);
}

TEST_F(RibbonLineFixture, RefusesNegativeSizesAndOutlivesItsObjectSafely) {
    EXPECT_THROW(RibbonLine("L", points, "", -1.0f, LineType::Continuous, Joins::Weld),
                 engine::ArgumentOutOfRangeError);
    RibbonLine line("LineMesh", points, "", 1.0f, LineType::Continuous, Joins::Weld, &owner.transform());
    EXPECT_THROW(line.setLineWidth(-0.5f), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(line.setTextureScale(-1.0f), engine::ArgumentOutOfRangeError);
    EXPECT_FLOAT_EQ(line.lineWidth(), 1.0f);

    // Its object dies with its parent; the line then draws nothing and its own end is harmless.
    engine::Destroy(owner);
    Frame();
    EXPECT_EQ(line.gameObject(), nullptr);
    line.Draw3D();
}

TEST_F(RibbonLineFixture, DestroyingTheLineDestroysItsObject) {
    GameObject* object = nullptr;
    {
        RibbonLine line("LineMesh", points, "", 1.0f, LineType::Continuous, Joins::Weld);
        object = line.gameObject();
    }
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isDestroyed());
}
