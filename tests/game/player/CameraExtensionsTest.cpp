/*
 * Checks the horizontal view angle derived from a fixed vertical one at several aspects.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/player/CameraExtensions.h"

namespace clackway {
namespace {

TEST(CameraExtensionsTest, HorizontalViewFollowsTheAspect) {
    engine::Engine engine;
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.setFieldOfView(90.0f);
    struct Case {
        float aspect;
        float horizontal;
    };
    // The horizontal angle is 2 * atan(tan(vertical / 2) * aspect). With 90 degrees the tangent is
    // 1, so aspect 0.5 gives 2 * atan(0.5), about 53.13.
    for (const Case c : {Case{1.0f, 90.0f}, Case{0.5f, 53.130102f}, Case{1.7320508f, 120.0f}}) {
        camera.setAspect(c.aspect);
        EXPECT_FLOAT_EQ(CameraExtensions::GetVerticalFieldOfView(camera), 90.0f);
        EXPECT_NEAR(CameraExtensions::GetHorizontalFieldOfView(camera), c.horizontal, 1e-3f) << c.aspect;
    }
}

}  // namespace
}  // namespace clackway
