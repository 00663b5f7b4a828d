// The pieces that rain down on a cleared level, as the player sees them: one domino picture per live particle,
// over the particle as the main camera sees it, turning as it falls, in the skin's colour; the particle system
// itself is never drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/progression/level_cleared/FallingDominoParticle.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

float TurnOf(const engine::ui::Image& image) {
    return glm::degrees(glm::angle(image.transform().localRotation()));
}

TEST(FallingDominoPictures, FollowTheParticlesTurningInTheSkinColourAndGoWithThem) {
    HeadlessGame game("FallingDominoPictures");
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().setPosition({0.0f, 0.0f, -20.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setPixelSize(100, 100);

    engine::GameObject& object = engine::GameObject::Create("Falling");
    object.transform().setPosition({0.0f, 6.0f, 0.0f});
    object.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& particles = object.AddComponent<engine::anim::ParticleSystem>();
    particles.setPlayOnAwake(false);
    particles.setLoop(false);
    particles.setDuration(0.5f);
    particles.setRateOverTime(40.0f);
    particles.setStartLifetime(1.0f);
    particles.setStartSize(0.5f);
    particles.setGravityModifier(1.0f);
    particles.setStartColor({0.5f, 1.0f, 1.0f, 1.0f});
    auto& falling = object.AddComponent<FallingDominoParticle>(&particles);
    falling.setRendererMaterial(std::make_shared<engine::Material>("Skin", "Particles/Unlit", engine::Color::Red()));
    falling.setLook({.sprite = "Icons/DominoTile", .sortingOrder = 19, .spinDegreesPerSecond = 300.0f});
    game.Step();

    falling.Play();
    EXPECT_FALSE(particles.enabled()) << "the renderer would draw the particles as squares";
    game.Step(10);
    ASSERT_GT(particles.particleCount(), 2);
    ASSERT_EQ(falling.shownCount(), particles.particleCount());
    const engine::ui::Image& first = falling.shown(0);
    const float turnBefore = TurnOf(first);
    for (int i = 0; i < falling.shownCount(); ++i) {
        const engine::anim::ParticleSystem::Particle& p = particles.particles()[static_cast<std::size_t>(i)];
        const engine::ui::Image& image = falling.shown(i);
        EXPECT_EQ(image.sprite(), "Icons/DominoTile");
        EXPECT_FALSE(image.raycastTarget()) << "taps go to the scene's buttons";
        // On the screen where the camera sees the particle, whatever pixel size the camera was last given.
        const glm::vec2 screen = engine::ui::Screen::size();
        const glm::vec2 at = glm::vec2(camera.WorldToViewportPoint(p.position)) * screen;
        EXPECT_NEAR(image.transform().position().x, at.x, 0.01f);
        EXPECT_NEAR(image.transform().position().y, at.y, 0.01f);
        // As tall as the particle seen from the camera, half as wide.
        const float tall = camera.WorldToViewportPoint(p.position + glm::vec3(0, p.size, 0)).y * screen.y - at.y;
        EXPECT_NEAR(image.rectTransform().size().y, tall, 0.5f);
        EXPECT_NEAR(image.rectTransform().size().x, tall * 0.5f, 0.5f);
        EXPECT_EQ(image.color(), engine::Color(0.5f, 0.0f, 0.0f, 1.0f)) << "the particle's colour times the skin's";
    }
    game.Step();
    EXPECT_GT(std::abs(TurnOf(first) - turnBefore), 0.1f) << "each piece turns as it falls";

    ASSERT_TRUE(game.StepUntil([&] { return !particles.IsAlive(); }, 120)) << "the system is stepped while disabled";
    EXPECT_EQ(falling.shownCount(), 0);
    EXPECT_FALSE(first.gameObject().activeSelf());
}

}  // namespace
}  // namespace clackway
