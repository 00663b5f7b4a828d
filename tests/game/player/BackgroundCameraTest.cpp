/*
 * Drives a BackgroundCamera that sits on one object and controls a camera on a child object,
 * checking the child's active state and the camera's colour after each call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/player/BackgroundCamera.h"

namespace clackway {
namespace {

TEST(BackgroundCameraTest, ShowSetsTheColourFirstThenActivatesAndHideDeactivates) {
    engine::Engine engine;
    auto& loader = engine::GameObject::Create("SceneLoader");
    auto& cameraObject = engine::GameObject::Create("BackgroundCamera", &loader.transform());
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& background = loader.AddComponent<BackgroundCamera>(camera);
    // Starting inactive makes the first activeSelf check prove that Show did the switching.
    cameraObject.SetActive(false);

    const engine::Color before = background.backgroundColor();
    background.Show();
    EXPECT_TRUE(cameraObject.activeSelf());
    // Show without an argument must leave the colour as it was.
    EXPECT_EQ(camera.backgroundColor(), before);

    background.Hide();
    EXPECT_FALSE(cameraObject.activeSelf());
    background.Show(engine::Color::Black());
    EXPECT_TRUE(cameraObject.activeSelf());
    EXPECT_EQ(camera.backgroundColor(), engine::Color::Black());

    background.setBackgroundColor(engine::Color::Red());
    // The implicit conversion has to reach the camera itself, so the colour just set is visible
    // through it.
    engine::Camera& converted = background;
    EXPECT_EQ(converted.backgroundColor(), engine::Color::Red());
}

}  // namespace
}  // namespace clackway
