/*
 * Checks that a ribbon line redrawn with unchanged options allocates no memory, for each of three
 * join modes.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/line/RibbonLine.h"
#include "engine/render/Camera.h"
#include "tests/support/AllocationCounter.h"

using namespace engine::line;

// Owners hand their options to the line again every frame and redraw it: once the mesh has grown to the points,
// that costs no allocation.
TEST(RibbonLineAllocation, RedrawingWithTheSameOptionsEveryFrameAllocatesNothing) {
    engine::Engine engine;
    engine::GameObject& cameraObject = engine::GameObject::Create("LineCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setOrthographic(true);
    std::vector<glm::vec3> points;
    // The z value climbs from 0 to 6 and drops back, so the line bends and the joins have corners
    // to work on.
    for (int i = 0; i < 200; ++i) points.push_back({static_cast<float>(i), 0.0f, static_cast<float>(i % 7)});
    // Made once outside the loop, so that building the string isn't counted.
    const std::string texture = "Textures/LineDots";

    for (Joins joins : {Joins::Weld, Joins::None, Joins::Fill}) {
        RibbonLine line("LineMesh", points, texture, 2.0f, LineType::Continuous, joins);
        line.setReferenceCamera(&camera);
        // The first draw grows the mesh and may allocate, so it comes before the counter exists.
        line.Draw3D();
        test_support::AllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame) {
            // Setting a value the line already has must not allocate or force a rebuild that does.
            line.setTexture(texture);
            line.setLineWidth(2.0f);
            line.setLineType(LineType::Continuous);
            line.setJoins(joins);
            line.SetColor(engine::Color32{128, 128, 128, 255});
            line.setTextureScale(0.0f);
            line.Draw3D();
        }
        EXPECT_EQ(counter.count(), 0) << "joins " << static_cast<int>(joins);
    }
}
