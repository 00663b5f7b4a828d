// The window's size reaches the UI screen and every camera, also those that come with a scene loaded later and
// those kept across loads, before the frame's updates read them.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/ScreenSync.h"

namespace {

using engine::window::ScreenSync;

// Records the pixel size its camera has when its first Update runs.
class SizeProbe final : public engine::Component {
public:
    void Update() override {
        if (!seen)
            seen =
                glm::ivec2(GetComponent<engine::Camera>()->pixelWidth(), GetComponent<engine::Camera>()->pixelHeight());
    }
    std::optional<glm::ivec2> seen;
};

TEST(ScreenSync, TheSizeReachesTheScreenAndEveryCamera) {
    engine::Engine engine;
    engine::ui::UiSystem::Install(engine);
    engine::GameObject& kept = engine::GameObject::Create("Kept");
    auto& keptCamera = kept.AddComponent<engine::Camera>();
    engine.sceneManager().DontDestroyOnLoad(kept);
    SizeProbe* probe = nullptr;
    engine.sceneManager().RegisterScene("Level", [&probe](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateGameObject("Camera");
        object.AddComponent<engine::Camera>();
        probe = &object.AddComponent<SizeProbe>();
    });

    ScreenSync& sync = ScreenSync::Install(engine);
    EXPECT_EQ(&ScreenSync::Install(engine), &sync);
    sync.SetSize({600, 900}, 2.0f);
    EXPECT_EQ(engine::ui::Screen::size(), glm::vec2(600, 900));
    EXPECT_EQ(engine::ui::Screen::scale(), 2.0f);
    engine.Step(0.02f);
    EXPECT_EQ(keptCamera.pixelWidth(), 600);
    EXPECT_EQ(keptCamera.pixelHeight(), 900);

    engine.sceneManager().LoadScene("Level");
    engine.Step(0.02f);
    engine.Step(0.02f);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->seen, glm::ivec2(600, 900));

    sync.SetSize({700, 500}, 1.0f);
    engine.Step(0.02f);
    EXPECT_EQ(probe->GetComponent<engine::Camera>()->pixelWidth(), 700);
    EXPECT_EQ(keptCamera.pixelHeight(), 500);
    EXPECT_THROW(sync.SetSize({0, 500}, 1.0f), std::out_of_range);
    EXPECT_THROW(sync.SetSize({10, 10}, 0.0f), std::out_of_range);
}

}  // namespace
