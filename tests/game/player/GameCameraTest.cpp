/*
 * Drives GameCamera on a small rig in a real engine and checks where it decides to place the
 * camera. Framing is tested first as plain geometry, through GetVerticalFitPosition and the
 * GetFitPosition overloads, which return a position and leave the camera where it was.
 * ZoomOutAsync and FollowAsync are then subscribed to and carried forward by stepping frames of
 * 0.02 seconds, so elapsed time is frame count times 0.02. The expected values rest on the
 * fixture's mount, field of view and settings, so changing those changes the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenRunner.h"
#include "game/player/Domino.h"
#include "game/player/GameCamera.h"
#include "game/player/TargetFollower.h"

namespace clackway {
namespace {

using engine::Bounds;

// Compares per axis with a tolerance, because the expected positions come from trigonometry and
// rotated vectors that rarely match bit for bit. The checks are non-fatal, so a wrong position
// reports all its bad axes at once.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A rig at the origin with its camera mounted above and behind, pitched down like the game's.
struct GameCameraTest : ::testing::Test {
    // C++ initialises these members from top to bottom, so their order matters: the rig exists
    // before the camera object is parented to it, and the follower and camera exist before
    // GameCamera is built from them.
    engine::Engine engine;
    engine::GameObject& rig = engine::GameObject::Create("CameraRig");
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera", &rig.transform());
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    TargetFollower& follower = rig.AddComponent<TargetFollower>();
    GameCamera& gameCamera = rig.AddComponent<GameCamera>(follower, camera);
    GameCamera::Settings settings{0.5f, glm::vec3(1, 2, 1), 1.0f};

    GameCameraTest() {
        camera.setFieldOfView(60.0f);
        camera.setPixelSize(1080, 1920);
        // This mount is 10 units from the origin, since sqrt(6 * 6 + 8 * 8) = 10. The minimum
        // distance expected in the tests below comes from it.
        cameraObject.transform().setLocalPosition({0, 6, -8});
        cameraObject.transform().setLocalRotation(engine::math::Euler(50, 0, 0));
        engine::di::Container container;
        container.BindInstance(settings);
        // The mount and the view are set before injection, so they are already in place for
        // anything GameCamera measures from here on. The container lives only until the
        // constructor ends.
        gameCamera.Inject(container);
    }

    // Looking straight down with the wide view along z: a box of moderate width fits at the start point.
    void LookStraightDownWide() {
        cameraObject.transform().setRotation(engine::math::Euler(90, 90, 0));
        // Gives an aspect of 1600 / 400 = 4, and the 90 degree yaw turns that long side along z.
        camera.setPixelSize(1600, 400);
    }

    bool AllCornersInView(const Bounds& box) const {
        const glm::vec3 lo = box.min(), hi = box.max();
        // The low three bits of i pick the high or low end of x, y and z, so i = 5 (binary 101) is
        // the corner at high x, low y, high z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 v = camera.WorldToViewportPoint(corner);
            // The depth test comes first in importance: a point behind the camera can still
            // project into the 0 to 1 range. The small margins let a corner lying exactly on the
            // edge of the view count as visible.
            if (v.z < camera.nearClipPlane() || v.x < -1e-4f || v.x > 1.0001f || v.y < -1e-4f || v.y > 1.0001f)
                return false;
        }
        return true;
    }

    Domino& DominoAt(glm::vec3 position) {
        auto& object = engine::GameObject::Create("Domino");
        object.transform().setPosition(position);
        return object.AddComponent<Domino>();
    }
};

// No frame is stepped here, so both the distance and the settings have to be in place once the
// fixture is constructed.
TEST_F(GameCameraTest, InitializeTakesTheCameraDistanceFromTheOrigin) {
    EXPECT_FLOAT_EQ(gameCamera.minDistance(), 10.0f);
    EXPECT_EQ(gameCamera.settings(), settings);
}

TEST_F(GameCameraTest, VerticalFitSitsAboveTheNearTopEdgeByDepthOverTanOfTheView) {
    // Bounds takes a centre and half-extents. This box has its top at y = 1, its near side at z =
    // 5 - 3 = 2 and a depth of 6, so the expected point is (1, 1 + 6 / tan 60, 2), about (1, 4.46,
    // 2).
    const Bounds box({1, 0, 5}, {2, 1, 3});
    ExpectNear(gameCamera.GetVerticalFitPosition(box),
               glm::vec3(1, 1, 2) + glm::vec3(0, 6.0f / std::tan(engine::math::PI / 3), 0));
}

TEST_F(GameCameraTest, ABoxThatFitsAtTheStartIsAcceptedWithoutSteppingBack) {
    LookStraightDownWide();
    // The start is about (0, 2.81, 8), which is 2.31 above the box's top. There the view reaches
    // 1.33 to either side in x and 5.33 in z, enough for the box's 1 in x and its 0 to 4 in z.
    const Bounds box({0, 0, 10}, {1, 0.5f, 2});
    const glm::vec3 start = gameCamera.GetVerticalFitPosition(box);
    const glm::vec3 before = cameraObject.transform().position();
    EXPECT_EQ(gameCamera.GetFitPosition(box), start);
    EXPECT_EQ(cameraObject.transform().position(), before);
}

TEST_F(GameCameraTest, AWideBoxIsSteppedBackWholeUnitsUntilItIsInView) {
    const Bounds box({0, 0, 20}, {15, 1, 10});
    const glm::vec3 before = cameraObject.transform().position();
    const glm::vec3 start = gameCamera.GetVerticalFitPosition(box);
    const glm::vec3 fit = gameCamera.GetFitPosition(box);
    EXPECT_EQ(cameraObject.transform().position(), before);  // moved only while computing

    const glm::vec3 forward = cameraObject.transform().forward();
    // Forward has unit length, so this dot product is the number of units stepped back. It must be
    // at least one and, within rounding, a whole number.
    const float steps = glm::dot(start - fit, forward);
    EXPECT_GE(steps, 1.0f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    ExpectNear(fit, start - forward * std::round(steps));

    cameraObject.transform().setPosition(fit);
    EXPECT_TRUE(AllCornersInView(box));
    // One unit closer must fail, which proves that the search stopped at the first step that fits
    // and did not overshoot.
    cameraObject.transform().setPosition(fit + forward);
    EXPECT_FALSE(AllCornersInView(box));
}

// The two boxes differ only in half-width, 0.68 against 0.72 for a half-depth of 2, so the ratios
// 0.34 and 0.36 fall on either side of the limit. Centre, top and depth agree, so both share one
// start point, and the whole difference of 10 units comes from the narrow case.
TEST_F(GameCameraTest, ABoxNarrowAgainstItsDepthEndsTenUnitsFurtherBack) {
    LookStraightDownWide();
    const glm::vec3 forward = cameraObject.transform().forward();
    const Bounds narrow({0, 0, 10}, {0.34f * 2, 0.5f, 2});
    const Bounds wide({0, 0, 10}, {0.36f * 2, 0.5f, 2});
    EXPECT_EQ(gameCamera.GetFitPosition(wide), gameCamera.GetVerticalFitPosition(wide));
    ExpectNear(gameCamera.GetFitPosition(narrow) - gameCamera.GetFitPosition(wide), -forward * 10.0f);
}

TEST_F(GameCameraTest, NoPositionsFrameTheAllZeroBox) {
    // The all-zero box: the start is the origin, one step back clears the near plane.
    const glm::vec3 forward = cameraObject.transform().forward();
    // The vector type is spelled out to select the overload for positions, as there is another for
    // dominoes. Only one unit back is expected, so the ten extra units of a narrow box do not
    // apply when width and depth are both zero.
    ExpectNear(gameCamera.GetFitPosition(std::vector<glm::vec3>{}), -forward);
}

TEST_F(GameCameraTest, PositionsAreFramedThroughTheirBox) {
    const std::vector<glm::vec3> points{{-3, 0, 0}, {3, 1, 12}};
    ExpectNear(gameCamera.GetFitPosition(points),
               gameCamera.GetFitPosition(Bounds::FromMinMax({-3, 0, 0}, {3, 1, 12})));
}

TEST_F(GameCameraTest, AllPlanesTestChecksEveryCornerOnTheInnerSideOrOn) {
    // Two planes keeping 0 <= x <= 2.
    const engine::Plane planes[] = {{{1, 0, 0}, 0.0f}, {{-1, 0, 0}, 2.0f}};
    // This box spans x from 0 to 2 and touches both planes, which still counts as inside. The next
    // two span 0.5 to 2.5 and -1.5 to 0.5: they overlap the slab, but one corner outside is enough
    // to fail.
    EXPECT_TRUE(GameCamera::TestAllPlanesAABB(planes, Bounds({1, 5, 5}, {1, 3, 3})));
    EXPECT_FALSE(GameCamera::TestAllPlanesAABB(planes, Bounds({1.5f, 0, 0}, {1, 0, 0})));
    EXPECT_FALSE(GameCamera::TestAllPlanesAABB(planes, Bounds({-0.5f, 0, 0}, {1, 0, 0})));
}

TEST_F(GameCameraTest, CrashFramingBacksOffFromTheOffsetBoxAndTwoMoreTowardsMinusZ) {
    Domino& a = DominoAt({0, 0, 0});
    Domino& b = DominoAt({8, 0, 6});
    const std::vector<Domino*> dominoes{&a, &b};
    // Offset (1, 2, 1) grows the box to min (-1, 0, -1), max (9, 2, 7): centre (4, 1, 3), half-diagonal sqrt(42).
    const float d = std::sqrt(42.0f) / std::sin(30.0f * engine::math::DEG2RAD);
    // Guards the premise: if the minimum distance were larger, it would replace d and the test
    // would no longer exercise the formula.
    ASSERT_LT(gameCamera.minDistance(), d);
    const glm::vec3 forward = cameraObject.transform().forward();
    const glm::vec3 fit = gameCamera.GetFitPosition(dominoes);
    ExpectNear(fit, glm::vec3(4, 1, 3) - forward * d + glm::vec3(0, 0, -2));
}

TEST_F(GameCameraTest, CrashFramingNeverComesCloserThanTheMinimumDistance) {
    Domino& only = DominoAt({1, 0, 1});
    const std::vector<Domino*> dominoes{&only};
    // Box from (0, 0, 0) to (2, 2, 2): half-diagonal sqrt(3), far closer than the camera's mount.
    const glm::vec3 forward = cameraObject.transform().forward();
    // The formula alone would give 1.73 / 0.5, about 3.46, so the minimum of 10 wins. The extra
    // two units along z are added after that limit, not counted within it.
    ExpectNear(gameCamera.GetFitPosition(dominoes), glm::vec3(1, 1, 1) - forward * 10.0f + glm::vec3(0, 0, -2));
}

TEST_F(GameCameraTest, ZoomOutOverNoDominoesLeavesTheCameraWhereItIs) {
    const glm::vec3 before = cameraObject.transform().position();
    EXPECT_EQ(gameCamera.GetFitPosition(std::vector<Domino*>{}), before);
    // An empty list still has to emit once, so that a caller waiting for the zoom to finish is not
    // left hanging.
    int emitted = 0;
    auto subscription = gameCamera.ZoomOutAsync(std::vector<Domino*>{}).Subscribe([&](auto) { ++emitted; });
    engine.StepFrames(60, 0.02f);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(cameraObject.transform().position(), before);
}

TEST_F(GameCameraTest, ZoomOutGlidesTheCameraToTheFitAndEmitsOnceAtTheEnd) {
    Domino& a = DominoAt({0, 0, 0});
    Domino& b = DominoAt({4, 0, 2});
    const std::vector<Domino*> dominoes{&a, &b};
    auto stream = gameCamera.ZoomOutAsync(dominoes);
    // The fit is taken when subscribed: dominoes that move before that count where they are then.
    b.transform().setPosition({8, 0, 2});
    const glm::vec3 expected = gameCamera.GetFitPosition(dominoes);
    int emitted = 0;
    bool completed = false;
    auto subscription = stream.Subscribe([&](auto) { ++emitted; }, [&] { completed = true; });
    // The checks come at 0.5 and 1.1 seconds, on either side of the 1.0 in the settings.
    engine.StepFrames(25, 0.02f);
    EXPECT_EQ(emitted, 0);
    engine.StepFrames(30, 0.02f);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(completed);
    ExpectNear(cameraObject.transform().position(), expected);
}

TEST_F(GameCameraTest, DisposingAZoomOutKillsTheGlideWhereItIs) {
    const std::vector<glm::vec3> stage{{-5, 0, 0}, {5, 1, 20}};
    const glm::vec3 start = cameraObject.transform().position();
    const glm::vec3 target = gameCamera.GetFitPosition(stage);
    auto subscription = gameCamera.ZoomOutAsync(stage).Subscribe([](auto) { ADD_FAILURE() << "no emission"; });
    engine.StepFrames(20, 0.02f);
    subscription.Dispose();
    const glm::vec3 stopped = cameraObject.transform().position();
    // After 0.4 seconds the camera must have left the start without reaching the target. Otherwise
    // the final check could pass on a glide that never began or was already over.
    EXPECT_GT(glm::length(stopped - start), 0.1f);
    EXPECT_GT(glm::length(target - stopped), 0.1f);
    engine.StepFrames(60, 0.02f);
    EXPECT_EQ(cameraObject.transform().position(), stopped);
}

TEST_F(GameCameraTest, FollowAsyncTweensTheRigOverTheFollowDuration) {
    auto& target = engine::GameObject::Create("Target");
    target.transform().setPosition({3, 1, 7});
    int emitted = 0;
    auto subscription = gameCamera.FollowAsync(target.transform()).Subscribe([&](auto) { ++emitted; });
    // Checked at 0.2 and then 0.6 seconds, around the 0.5 in the settings. The rig is what moves
    // here, and the camera is carried along as its child.
    engine.StepFrames(10, 0.02f);
    EXPECT_EQ(emitted, 0);
    engine.StepFrames(20, 0.02f);
    EXPECT_EQ(emitted, 1);
    ExpectNear(rig.transform().localPosition(), {3, 1, 7});
}

}  // namespace
}  // namespace clackway
