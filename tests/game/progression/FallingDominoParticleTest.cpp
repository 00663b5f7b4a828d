/*
 * Injects level-cleared particle effects with different skins and checks the materials and colours
 * they end up with. Each case builds its own container and object, because the effects read their
 * skin data from the container during injection. The falling pieces choose between a theme's, a
 * model's and the scene's material, while the charging effect takes its colours from the skin
 * being earned or falls back to white.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/level_cleared/ChargeParticle.h"
#include "game/progression/level_cleared/FallingDominoParticle.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

TEST(FallingDominoParticle, DrawsTheSkinMeshWithTheThemeSkinOrSceneMaterial) {
    HeadlessGame game("FallingDominoParticle.Material");
    DominoSkinModels models(engine::resources::Resources::Instance());
    const auto model = DominoSkinModels::MakeModel("Model", {0.6f, 1.0f, 0.15f}, engine::Color::Red());
    // One model serves all three paths, so differences between the cases come from the skin and
    // the theme, not from the mesh.
    models.Register("Skins/Default", model);
    models.Register("Skins/Plain", model);
    models.Register("Skins/Party", model);
    auto themeMaterial = std::make_shared<engine::Material>("Theme", "Standard");
    auto sceneMaterial = std::make_shared<engine::Material>("Scene", "Particles");

    struct Case {
        SkinMasterVO skin;
        // Whether the level theme brings a material of its own.
        bool themeHasMaterial;
        const char* material;  // expected renderer material name
        std::size_t startColors;
    };
    // The theme's material is used only with the default skin, and without one the model's own is
    // kept. A skin with one colour keeps the model's material even in a themed level. The skin
    // with two colours gets the scene's material, and both colours go to the particles.
    const std::vector<Case> cases = {
        {SkinMasterVO::Default(), true, "Theme", 1},
        {SkinMasterVO::Default(), false, "Model", 1},
        {SkinMasterVO("Plain", "Skins/Plain", {}, {engine::Color::Blue()}), true, "Model", 1},
        {SkinMasterVO("Party", "Skins/Party", {}, {engine::Color::Blue(), engine::Color::Green()}), true, "Scene", 2},
    };
    for (const Case& c : cases) {
        // Names the skin and theme in any failure, as the checks in the loop are the same for
        // every case.
        SCOPED_TRACE(c.skin.code() + (c.themeHasMaterial ? " themed" : " plain"));
        engine::di::Container container;
        container.BindInstance(models);
        container.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(c.skin));
        // The second argument is the theme's material; null gives a theme without one.
        container.Bind<LevelThemeMasterVO>().FromInstance(std::make_unique<LevelThemeMasterVO>(
            nullptr, c.themeHasMaterial ? themeMaterial : nullptr, nullptr, nullptr));
        engine::GameObject& object = engine::GameObject::Create("Falling");
        auto& particles = object.AddComponent<engine::anim::ParticleSystem>();
        auto& falling = object.AddComponent<FallingDominoParticle>(&particles);
        // Set before Inject, which decides whether this material is kept or replaced.
        falling.setRendererMaterial(sceneMaterial);
        falling.Inject(container);

        // These two stop the test on null, because the checks that follow dereference the
        // material.
        ASSERT_NE(falling.renderer().mesh, nullptr);
        ASSERT_NE(falling.renderer().material, nullptr);
        EXPECT_EQ(falling.renderer().material->name(), c.material);
        EXPECT_FALSE(falling.renderer().enableGpuInstancing);
        EXPECT_EQ(particles.startColors().size(), c.startColors);
        // Where the mesh gets the theme's or the model's material, the trails must share the same
        // object. Nothing is required of the trails when the scene's material stays.
        if (std::string(c.material) != "Scene") {
            EXPECT_EQ(falling.renderer().trailMaterial, falling.renderer().material);
        }
        engine::Destroy(object);
        game.Step();
    }
}

TEST(ChargeParticle, TakesTheGaugeSkinsColoursWhenItHasAny) {
    HeadlessGame game("ChargeParticle.Colors");
    const std::vector<engine::Color> colors = {engine::Color::Red(), engine::Color::Blue()};
    struct Case {
        // Empty means that no skin is being earned, and then nothing is bound for it.
        std::optional<SkinPointVO> skinPoint;
        std::vector<engine::Color> expected;
    };
    // A skin with colours hands over its whole list in order. One without colours, and no skin at
    // all, both give a single white.
    const std::vector<Case> cases = {
        {SkinPointVO(SkinMasterVO("Candy", "Skins/Candy", {}, colors), 10, 0, "SkinThumbnails/Candy", {}), colors},
        {SkinPointVO(SkinMasterVO("Bare", "Skins/Bare"), 10, 0, "SkinThumbnails/Bare", {}), {engine::Color::White()}},
        {std::nullopt, {engine::Color::White()}},
    };
    for (const Case& c : cases) {
        engine::di::Container container;
        // Leaves the type unbound in the last case, so injection has to cope with a missing
        // binding and not just with an empty colour list.
        if (c.skinPoint) container.Bind<SkinPointVO>().FromInstance(std::make_unique<SkinPointVO>(*c.skinPoint));
        engine::GameObject& object = engine::GameObject::Create("Charge");
        auto& particles = object.AddComponent<engine::anim::ParticleSystem>();
        auto& charge = object.AddComponent<ChargeParticle>(&particles);
        charge.Inject(container);
        EXPECT_EQ(particles.startColors(), c.expected);
        engine::Destroy(object);
    }
}

}  // namespace
}  // namespace clackway
