/*
 * Checks how the skin factory steps through the models of a skin master, and that a model without
 * a file still loads as a plain prefab.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/player/DominoSkin.h"
#include "tests/game/player/SkinFixture.h"

namespace clackway {
namespace {

using DominoSkinTest = testing::SkinFixture;

TEST_F(DominoSkinTest, TheFactoryCyclesTheModelsAndNeedsAStepFirst) {
    DominoSkin::Factory factory(di, masters[1]);
    // No model is current until the first MoveNext.
    EXPECT_THROW(factory.Create(), engine::InvalidOperationError);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(factory.MoveNext());
        names.push_back(factory.current()->name);
    }
    // The master has two models, so the third step wraps round to the first.
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "A1"}));
    DominoSkin& copy = factory.Create();
    EXPECT_EQ(copy.gameObject().name(), "A1(Clone)");
}

TEST_F(DominoSkinTest, AMissingModelFileGivesAPlainModel) {
    DominoSkinModels models(resources);
    const engine::Prefab& plain = models.Load("Skins/NoSuchModel");
    EXPECT_EQ(plain.name, "NoSuchModel");
    // The same address shows that the fallback is cached too, not built again.
    EXPECT_EQ(&plain, &models.Load("Skins/NoSuchModel"));
}

}  // namespace
}  // namespace clackway
