/*
 * Exercises the container that swaps the visible skin of a piece between its built-in default and
 * instantiated models. The fixture builds a piece with a default skin below it, and each test
 * hands models to Change and then looks at which objects are active, destroyed or carrying which
 * material.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoSkinModels.h"

namespace clackway {
namespace {

class DominoSkinContainerTest : public ::testing::Test {
protected:
    // The default skin is a child of the piece with a renderer of its own, so material changes on
    // it can be read back separately from those on a model.
    DominoSkinContainerTest() {
        engine::GameObject& defaultObject = engine::GameObject::Create("DefaultSkin", &piece.transform());
        auto& renderer = defaultObject.AddComponent<engine::MeshRenderer>();
        defaultSkin = &defaultObject.AddComponent<DominoSkin>(&renderer);
        container = &piece.AddComponent<DominoSkinContainer>(*defaultSkin);
    }

    // The copy is made without a parent, so it starts outside the piece and Change has to bring it
    // in.
    DominoSkin& Model(const char* name) {
        engine::GameObject& copy = engine::di::InstantiatePrefab(
            di, DominoSkinModels::MakeModel(name, glm::vec3(1.0f), engine::Color::White()), nullptr);
        return *copy.GetComponent<DominoSkin>();
    }

    // Declared first because the initializer of piece already creates a game object; members are
    // destroyed in reverse order, so the engine also goes last.
    engine::Engine engine;
    engine::di::Container di;
    engine::GameObject& piece = engine::GameObject::Create("Piece");
    DominoSkin* defaultSkin = nullptr;
    DominoSkinContainer* container = nullptr;
    std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>("Red", "Standard");
    std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>("Blue", "Standard");
};

TEST_F(DominoSkinContainerTest, ChangeReplacesTheDefaultWithTheModelUnderTheContainer) {
    container->setMaterial(red);
    DominoSkin& first = Model("Candy");
    // Moved off the origin so that the zero local position below proves Change resets it.
    first.transform().setPosition({3, 4, 5});
    container->Change(first);
    EXPECT_FALSE(defaultSkin->gameObject().activeSelf());
    EXPECT_EQ(first.transform().parent(), &piece.transform());
    EXPECT_EQ(first.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(first.gameObject().name(), "Candy");
    EXPECT_EQ(first.meshRenderer()->sharedMaterial(), red);

    DominoSkin& second = Model("Ice");
    container->Change(second);
    // A replaced model is destroyed, whereas the default skin was only deactivated and can come
    // back.
    EXPECT_TRUE(first.gameObject().isDestroyed());
    EXPECT_EQ(container->skin(), &second);

    container->Hide();
    EXPECT_FALSE(second.gameObject().activeSelf());
    // Hiding the model must not bring the default skin back in its place.
    EXPECT_FALSE(defaultSkin->gameObject().activeSelf());
    container->Show();
    EXPECT_TRUE(second.gameObject().activeSelf());
}

TEST_F(DominoSkinContainerTest, AMaterialSetWhileAModelShowsReachesOnlyTheDefaultUntilTheNextChange) {
    container->setMaterial(red);
    DominoSkin& first = Model("Candy");
    container->Change(first);
    container->setMaterial(blue);
    EXPECT_EQ(first.meshRenderer()->sharedMaterial(), red);
    EXPECT_EQ(defaultSkin->meshRenderer()->sharedMaterial(), blue);
    DominoSkin& second = Model("Ice");
    container->Change(second);
    // The container remembers blue although the model shown at the time kept red, and gives it to
    // the next model.
    EXPECT_EQ(second.meshRenderer()->sharedMaterial(), blue);
}

TEST_F(DominoSkinContainerTest, DisposeGoesBackToTheDefaultSkin) {
    container->setMaterial(red);
    DominoSkin& model = Model("Candy");
    container->Change(model);
    container->Dispose();
    EXPECT_TRUE(defaultSkin->gameObject().activeSelf());
    EXPECT_TRUE(model.gameObject().isDestroyed());
    EXPECT_EQ(container->skin(), nullptr);
    EXPECT_EQ(container->material(), nullptr);
    // With no model left, Hide acts on the default skin.
    container->Hide();
    EXPECT_FALSE(defaultSkin->gameObject().activeSelf());
}

// The null renderer is met on both paths: a material set directly on the skin, and the container's
// red passed on by Change.
TEST_F(DominoSkinContainerTest, ASkinWithoutARendererIgnoresMaterials) {
    engine::GameObject& bare = engine::GameObject::Create("Bare");
    auto& skin = bare.AddComponent<DominoSkin>();
    skin.setMaterial(red);
    container->setMaterial(red);
    container->Change(skin);
    EXPECT_EQ(skin.meshRenderer(), nullptr);
}

}  // namespace
}  // namespace clackway
