/*
 * Checks that the installer binds the skin master whose code is in the save, and the shared
 * default when that code matches none.
 */
#include <gtest/gtest.h>

#include "game/player/DominoSkinInstaller.h"
#include "game/progression/SkinSaveData.h"
#include "tests/game/player/SkinFixture.h"

namespace clackway {
namespace {

using DominoSkinInstallerTest = testing::SkinFixture;

TEST_F(DominoSkinInstallerTest, BindsTheSavedSkinOrTheDefault) {
    SkinSaveData save;
    di.BindInstance(save);
    save.setCurrentSkinCode("Duo");
    {
        // Each install gets its own sub-container, so the binding of the first cannot answer the
        // second lookup.
        engine::di::Container& scene = di.CreateSubContainer();
        DominoSkinInstaller().InstallBindings(scene);
        EXPECT_EQ(&scene.Resolve<SkinMasterVO>(), &masters[1]);
    }
    save.setCurrentSkinCode("Gone");
    engine::di::Container& scene = di.CreateSubContainer();
    DominoSkinInstaller().InstallBindings(scene);
    EXPECT_EQ(&scene.Resolve<SkinMasterVO>(), &SkinMasterVO::Default());
}

}  // namespace
}  // namespace clackway
