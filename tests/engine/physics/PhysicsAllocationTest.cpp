#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace engine::physics;

namespace {

// Destroying bodies is a mid-chain event (every toppled piece drops its scaffold): it must not allocate, however
// many bodies have gone before, including bodies made after the world was prewarmed and bodies in contact.
TEST(PhysicsAllocation, DestroyingBodiesAllocatesNothing) {
    PhysicsWorld w;
    const ShapeSettings ground{ShapeType::Box, {200, 1, 200}};
    BodySettings g;
    g.type = BodyType::Static;
    g.position = {0, -1, 0};
    g.shapes = std::span<const ShapeSettings>(&ground, 1);
    (void)w.CreateBody(g);
    w.Prewarm();
    const ShapeSettings box{ShapeType::Box, {0.2f, 0.2f, 0.2f}};
    std::vector<BodyHandle> bodies;
    for (int i = 0; i < 3000; ++i) {
        BodySettings s;
        s.type = i % 2 == 0 ? BodyType::Static : BodyType::Dynamic;
        s.position = {float(i % 60) - 30.0f, i % 2 == 0 ? 3.0f : 0.19f, float(i / 60) - 25.0f};
        s.shapes = std::span<const ShapeSettings>(&box, 1);
        bodies.push_back(w.CreateBody(s));
    }
    for (int i = 0; i < 3; ++i) w.Step();
    const test_support::AllocationCounter counter;
    for (BodyHandle h : bodies) w.DestroyBody(h);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
