#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/save/SaveStore.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/chest_room/ScratchController.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/scenes/ScratchScene.h"
#include "tests/game/scenes/ContinueSceneRig.h"

namespace clackway::testing {
namespace {

using Objects = ScratchSceneObjects;
constexpr std::string_view SCENE = ScratchSceneLoader::SCENE_NAME;

// The game can be closed at any moment, the opening of a chest included: the key it spent and the coins it held
// are on disk together before the opening plays.
TEST(ChestRoomSaveTest, AChestsCoinsAreStoredWithItsSpentKeyBeforeTheOpeningPlays) {
    ContinueSceneRig rig("ChestRoomSave", platform::AdsKit::Mode::Never);
    // With every key skin owned the chests hold only coins.
    for (const char* code : {"Gold", "Neon", "Galaxy"}) rig.skins().AddSkinCode(code);
    rig.skins().setKeyCount(1);
    rig.coins().Update(CoinBalanceVO(40));
    rig.Open(*rig.scratchLoader);
    const ScratchController& controller = rig.Get<ScratchController>(SCENE, Objects::CONTROLLER);

    rig.Tap(SCENE, Objects::Chest(0));
    ASSERT_TRUE(rig.Get<ScratchItem>(SCENE, Objects::Chest(0)).IsOpened());
    ASSERT_TRUE(controller.isInputLocked()) << "the opening should still be playing";
    ASSERT_GT(rig.coins().balance().value(), 40);

    const engine::save::SaveStore store;
    const std::optional<nlohmann::json> coins = store.Load(CoinBalanceSaveData::KEY);
    const std::optional<nlohmann::json> skins = store.Load(SkinSaveData::KEY);
    ASSERT_TRUE(coins.has_value());
    ASSERT_TRUE(skins.has_value());
    EXPECT_EQ(coins->at("_balance"), rig.coins().balance().value());
    EXPECT_EQ(skins->at("_keyCount"), 0);
}

}  // namespace
}  // namespace clackway::testing
