/*
 * Checks how a camera maps points between world, viewport and screen space, the frustum planes
 * derived from it, and its rules for aspect, argument ranges and main-camera lookup. The tests
 * start from an 800 by 400 target with a 90 degree vertical view, so expected values follow by
 * hand: at distance d the view reaches d up and down and 2d to each side. Screen points count from
 * the bottom left and keep the distance along the view axis in z, which is what lets them be
 * turned back into world points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::GeometryUtility;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Members are built in declaration order and destroyed in reverse, so the engine exists before the
// object and outlives the references to it.
struct CameraFixture : ::testing::Test {
    engine::Engine engine;
    GameObject& object = GameObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();

    CameraFixture() {
        camera.setPixelSize(800, 400);
        camera.setFieldOfView(90.0f);
    }
};

}  // namespace

TEST_F(CameraFixture, LooksAlongItsPlusZAndProjectsTheCentreToMidScreen) {
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {400, 200, 10});
    // With a 90 degree vertical view, a point as high as it is far lies on the top edge.
    ExpectNear(camera.WorldToScreenPoint({0, 10, 10}), {400, 400, 10});
    // At distance 10 the half width is 10 * 2 = 20, so x = 20 is the right edge.
    ExpectNear(camera.WorldToScreenPoint({20, 0, 10}), {800, 200, 10});
    // Viewport x and y run from 0 to 1, but z stays a plain distance.
    ExpectNear(camera.WorldToViewportPoint({-20, -10, 10}), {0, 0, 10});
}

TEST_F(CameraFixture, ScreenAndWorldPointsRoundTripFromAMovedAndTurnedCamera) {
    object.transform().setPosition({3, 4, -5});
    object.transform().setRotation(engine::math::Euler(20, 35, 0));
    for (glm::vec3 world : {glm::vec3(1, 2, 3), glm::vec3(-4, 0, 8), glm::vec3(3, 4, 10)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // ScreenToWorldPoint needs this depth to pick one point along the pixel's line of sight.
        EXPECT_GT(screen.z, 0.0f);
        ExpectNear(camera.ScreenToWorldPoint(screen), world);
    }
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 2.0f}),
               glm::vec3(3, 4, -5) + object.transform().forward() * 2.0f);
}

TEST_F(CameraFixture, OrthographicKeepsSizeWithDistance) {
    camera.setOrthographic(true);
    // The size is half the view's height: 5 up reaches the top edge and 5 * 2 = 10 across the
    // right one, at whatever distance.
    camera.setOrthographicSize(5.0f);
    ExpectNear(camera.WorldToScreenPoint({10, 5, 3}), {800, 400, 3});
    ExpectNear(camera.WorldToScreenPoint({10, 5, 300}), {800, 400, 300});
    const engine::Ray ray = camera.ScreenPointToRay({800, 400});
    ExpectNear(ray.direction, {0, 0, 1});
    // Orthographic rays are parallel, so the pixel shifts the origin across the near plane instead
    // of turning the direction.
    ExpectNear(ray.origin, {10, 5, camera.nearClipPlane()});
}

TEST_F(CameraFixture, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    object.transform().setPosition({1, 1, 1});
    const glm::vec3 target(4, 2, 9);
    const glm::vec3 screen = camera.WorldToScreenPoint(target);
    const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane(), 1e-4f);
    // Both vectors have unit length, so a dot product of 1 means the same direction; a target
    // behind the origin would give -1.
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraFixture, FrustumPlanesPointInwardsInTheirOrder) {
    camera.setNearClipPlane(1.0f);
    camera.setFarClipPlane(100.0f);
    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    // Left, right, bottom, top, near, far: each has the view's centre line on its inner side.
    const glm::vec3 inside(0, 0, 50);
    for (const auto& plane : planes) EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    EXPECT_GT(planes[0].normal.x, 0.0f);
    EXPECT_LT(planes[1].normal.x, 0.0f);
    EXPECT_GT(planes[2].normal.y, 0.0f);
    EXPECT_LT(planes[3].normal.y, 0.0f);
    ExpectNear(planes[4].normal, {0, 0, 1});
    // A plane holds the points where dot(normal, p) + distance = 0: z = 1 with normal +z gives -1,
    // and z = 100 with normal -z gives +100.
    EXPECT_NEAR(planes[4].distance, -1.0f, 1e-4f);
    ExpectNear(planes[5].normal, {0, 0, -1});
    EXPECT_NEAR(planes[5].distance, 100.0f, 1e-3f);
    // The top plane holds the point on the top edge of a 90 degree view.
    EXPECT_NEAR(planes[3].GetDistanceToPoint({0, 10, 10}), 0.0f, 1e-4f);
}

TEST_F(CameraFixture, PlanesAgainstBoxesCountTouchingAndCrossingAsInside) {
    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    // The second vector of a box acts as its half size: the one centred at y = 12 with 3 reaches
    // down to 9, below the top plane's y = 10 at that depth. A full size of 3 would end at 10.5,
    // outside.
    struct Case {
        Bounds box;
        bool expected;
    };
    const Case cases[] = {
        {Bounds({0, 0, 10}, {1, 1, 1}), true},      {Bounds({0, 10, 10}, {0, 0, 0}), true},  // on the top plane
        {Bounds({0, 10.5f, 10}, {0, 0, 0}), false}, {Bounds({0, 12, 10}, {0, 3, 0}), true},  // across the top plane
        {Bounds({0, 0, -5}, {1, 1, 1}), false},                                              // behind
        {Bounds({0, 0, 2000}, {1, 1, 1}), false},                                            // beyond the far plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.expected)
            << "box at " << c.box.center.y << ", " << c.box.center.z;
}

TEST_F(CameraFixture, AspectFollowsThePixelSizeUnlessSet) {
    // A set aspect survives a resize; after the reset it is width over height again, 100 / 100 =
    // 1.
    camera.setAspect(1.5f);
    camera.setPixelSize(100, 100);
    EXPECT_FLOAT_EQ(camera.aspect(), 1.5f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    EXPECT_THROW(camera.setPixelSize(0, 10), engine::ArgumentOutOfRangeError);
    // The limit itself is refused: half of 180 degrees has no finite tangent to project with.
    EXPECT_THROW(camera.setFieldOfView(180.0f), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(camera.setAspect(0.0f), engine::ArgumentOutOfRangeError);
}

TEST_F(CameraFixture, MainIsTheActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    object.setTag(Camera::MAIN_CAMERA_TAG);
    EXPECT_EQ(Camera::main(), &camera);
    // The tag alone is not enough: deactivating the object takes its camera out of the lookup.
    object.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
