#include "game/player/ApplySkinToExistDomino.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoSkinInstaller.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {
namespace {

class SkinGroupTest : public ::testing::Test {
protected:
    SkinGroupTest() {
        auto models = std::make_unique<DominoSkinModels>(resources);
        for (const char* name : {"A1", "A2"})
            models->Register(std::string("Skins/") + name,
                             DominoSkinModels::MakeModel(name, glm::vec3(1.0f), engine::Color::White()));
        di.Bind<DominoSkinModels>().FromInstance(std::move(models));
        di.BindInstance(masters);
    }

    // A level piece with its skin container.
    DominoSkinContainer& Piece(engine::Transform& parent, const char* name) {
        engine::GameObject& piece = engine::GameObject::Create(name, &parent);
        engine::GameObject& defaultObject = engine::GameObject::Create("DefaultSkin", &piece.transform());
        auto& defaultSkin = defaultObject.AddComponent<DominoSkin>();
        return piece.AddComponent<DominoSkinContainer>(defaultSkin);
    }

    engine::Engine engine;
    engine::resources::Resources resources{engine::resources::Resources::DefaultContentDir()};
    SkinMastersVO masters{{SkinMasterVO("Duo", "Skins/A1", {"Skins/A1", "Skins/A2"})}, {}, {}};
    engine::di::Container di;
};

TEST_F(SkinGroupTest, ConsecutivePiecesOfAGroupShowConsecutiveModels) {
    engine::GameObject& group = engine::GameObject::Create("Group");
    std::vector<DominoSkinContainer*> pieces;
    for (const char* name : {"P1", "P2", "P3"}) pieces.push_back(&Piece(group.transform(), name));
    DominoSkinContainer& hidden = Piece(group.transform(), "Hidden");
    hidden.gameObject().SetActive(false);
    group.AddComponent<ApplySkinToExistDomino>("Duo").Inject(di);
    std::vector<std::string> shown;
    for (DominoSkinContainer* p : pieces) {
        ASSERT_NE(p->skin(), nullptr);
        shown.push_back(p->skin()->gameObject().name());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A1", "A2", "A1"}));
    EXPECT_EQ(hidden.skin(), nullptr);
}

TEST_F(SkinGroupTest, AnUnknownCodeLeavesThePiecesAlone) {
    engine::GameObject& group = engine::GameObject::Create("Group");
    DominoSkinContainer& piece = Piece(group.transform(), "P1");
    group.AddComponent<ApplySkinToExistDomino>("Nope").Inject(di);
    EXPECT_EQ(piece.skin(), nullptr);
}

TEST_F(SkinGroupTest, SkinInstallerBindsTheSavedSkinOrTheDefault) {
    SkinSaveData save;
    di.BindInstance(save);
    save.setCurrentSkinCode("Duo");
    {
        engine::di::Container& scene = di.CreateSubContainer();
        DominoSkinInstaller().InstallBindings(scene);
        EXPECT_EQ(&scene.Resolve<SkinMasterVO>(), &masters[1]);
    }
    save.setCurrentSkinCode("Gone");
    engine::di::Container& scene = di.CreateSubContainer();
    DominoSkinInstaller().InstallBindings(scene);
    EXPECT_EQ(&scene.Resolve<SkinMasterVO>(), &SkinMasterVO::Default());
}

TEST_F(SkinGroupTest, TheFactoryCyclesTheModelsAndNeedsAStepFirst) {
    DominoSkin::Factory factory(di, masters[1]);
    EXPECT_THROW(factory.Create(), engine::InvalidOperationError);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(factory.MoveNext());
        names.push_back(factory.current()->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "A1"}));
    DominoSkin& copy = factory.Create();
    EXPECT_EQ(copy.gameObject().name(), "A1(Clone)");
}

TEST_F(SkinGroupTest, AMissingModelFileGivesAPlainModel) {
    DominoSkinModels models(resources);
    const engine::Prefab& plain = models.Load("Skins/NoSuchModel");
    EXPECT_EQ(plain.name, "NoSuchModel");
    EXPECT_EQ(&plain, &models.Load("Skins/NoSuchModel"));
}

}  // namespace
}  // namespace clackway
