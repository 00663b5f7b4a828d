/*
 * Checks which skin NewSkinSceneInstaller settles on and that its model appears in the scene. An
 * override model wins over an offered skin, and the default model is used when there is neither.
 * InstallerRig builds a project container with a catalogue and an applied skin, then runs the
 * installer on a sub-container of it. The tests compare what that container resolves with what
 * hangs under the parent object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/new_skin/NewSkinSceneInstaller.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

struct InstallerRig {
    explicit InstallerRig(const std::string& name) : game(name) {
        // Only Lava gets a registered model. Ice is in the catalogue without one, so its test has
        // to bring the model itself.
        models.Register("Skins/Lava", DominoSkinModels::MakeModel("Lava", {0.6f, 1, 0.15f}, engine::Color::Red()));
        project.Bind<SkinMastersVO>().FromInstance(catalogue);
        project.BindInstance(models);
        // What the game scene binds: the applied skin.
        project.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>("Wood", "Skins/Wood"));
    }
    // The order matters: the offer is bound before the installer runs, Setup hands over the models
    // and the parent before InstallBindings uses them, and InstantiateNonLazy then builds the
    // eager bindings. A null offered leaves the sub-container without a SkinMasterVO of its own.
    engine::di::Container& Install(const engine::Prefab* overrideModel, const SkinMasterVO* offered) {
        engine::di::Container& scene = project.CreateSubContainer();
        if (offered) scene.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(*offered));
        installer.Setup(defaultModel, parent.transform(), overrideModel);
        installer.InstallBindings(scene);
        scene.InstantiateNonLazy();
        return scene;
    }

    // Members are built in this order and destroyed in reverse, so the game stands before the
    // resources and game objects below are touched and goes last.
    HeadlessGame game;
    DominoSkinModels models{engine::resources::Resources::Instance()};
    SkinMastersVO catalogue{{}, {SkinMasterVO("Lava", "Skins/Lava"), SkinMasterVO("Ice", "Skins/Ice")}, {}};
    engine::di::Container project;
    engine::Prefab defaultModel = DominoSkinModels::MakeModel("Fallback", {0.6f, 1, 0.15f}, engine::Color::White());
    engine::GameObject& parent = engine::GameObject::Create("SkinParent");
    NewSkinSceneInstaller& installer = engine::GameObject::Create("Installer").AddComponent<NewSkinSceneInstaller>();
};

TEST(NewSkinSceneInstaller, OfferedSkinShowsItsPreviewModelUnderTheParentAtOnce) {
    InstallerRig rig("NewSkinSceneInstaller.Offered");
    const SkinMasterVO lava("Lava", "Skins/Lava");
    engine::di::Container& scene = rig.Install(nullptr, &lava);
    EXPECT_EQ(scene.Resolve<SkinMasterVO>().code(), "Lava");
    // Looked up in the scene before anything resolves DominoSkin, so it can be found only if the
    // installer had it built at once. The next check shows that resolving yields this same object,
    // not a second one.
    DominoSkin* shown = rig.parent.GetComponentInChildren<DominoSkin>(true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(&scene.Resolve<DominoSkin>(), shown);
    EXPECT_EQ(shown->gameObject().name(), "Lava(Clone)");
}

TEST(NewSkinSceneInstaller, WithoutAnOfferTheDefaultModelNamesTheSkin) {
    InstallerRig rig("NewSkinSceneInstaller.Default");
    engine::di::Container& scene = rig.Install(nullptr, nullptr);
    // The project container still offers Wood, the applied skin. Getting Fallback shows that a
    // skin bound in the parent container is not mistaken for an offer.
    EXPECT_EQ(scene.Resolve<SkinMasterVO>().code(), "Fallback");
    EXPECT_TRUE(scene.Resolve<SkinMasterVO>().particleColors().empty());
    EXPECT_NE(rig.parent.GetComponentInChildren<DominoSkin>(true), nullptr);
}

TEST(NewSkinSceneInstaller, OverrideModelReplacesTheOfferWithTheCatalogueSkinOfItsName) {
    InstallerRig rig("NewSkinSceneInstaller.Override");
    const engine::Prefab ice = DominoSkinModels::MakeModel("Ice", {0.6f, 1, 0.15f}, engine::Color::Blue());
    const SkinMasterVO lava("Lava", "Skins/Lava");
    // Both an override and an offer are given, and the override wins. Its name, Ice, finds the
    // catalogue entry, which supplies the preview path that the model itself does not carry.
    engine::di::Container& scene = rig.Install(&ice, &lava);
    EXPECT_EQ(scene.Resolve<SkinMasterVO>().code(), "Ice");
    EXPECT_EQ(scene.Resolve<SkinMasterVO>().previewResourcesPath(), "Skins/Ice");
    // The override's object keeps its plain name, whereas the offered Lava model shows up as
    // "Lava(Clone)".
    EXPECT_EQ(scene.Resolve<DominoSkin>().gameObject().name(), "Ice");
}

}  // namespace
}  // namespace clackway
