// The chest room after a clear: opened when the level's running key count reaches 3 while a key skin is still
// unowned, awaited before the level-cleared scene (which then offers no claim), and skipped otherwise.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ScratchScene.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

constexpr int CHEST_FRAMES = 60 * 10;

struct KeyCase {
    const char* name;
    std::int32_t savedKeys;
    // 1: level 1, which has no key; 2: level 2, a key level.
    std::int32_t level;
    bool ownAllKeySkins;
    std::int32_t clearedKeys;
    bool chestRoom;
};

class FlowChestRoomTest : public ::testing::TestWithParam<KeyCase> {};

// Taps the chest until it is open (taps are lost while another chest's opening locks the input), closing the
// prize dialog whenever a won skin opens it.
void OpenChest(GameHarness& game, int index) {
    const std::string chest = ScratchSceneObjects::Chest(index);
    ASSERT_TRUE(game.StepUntil(
        [&] {
            game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
            engine::GameObject* object = game.Find(ScratchSceneLoader::SCENE_NAME, chest);
            if (object && object->GetComponent<ScratchItem>()->IsOpened()) return true;
            game.Tap(ScratchSceneLoader::SCENE_NAME, chest);
            return false;
        },
        CHEST_FRAMES))
        << chest;
}

// Plays the level to its clear and steps until the chest room or the level-cleared scene is open.
void ClearToFollowUp(GameHarness& game) {
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return game.SceneOpen(ScratchSceneLoader::SCENE_NAME) ||
                   game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME);
        },
        60 * 30))
        << game.DescribeScenes();
}

// Opens the first three chests, one key each, then leaves by the cancel button once it shows.
void SpendKeysAndLeave(GameHarness& game) {
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(OpenChest(game, i));
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 0);
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 0);
    const std::int64_t keysGone = game.frame();
    const std::int32_t target = SkinSaveData::Instance().nextSkinIndex();
    // The key advert comes first; the way out only some seconds later.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
            return game.Tappable(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::CANCEL_BUTTON);
        },
        CHEST_FRAMES));
    EXPECT_GE(game.frame() - keysGone, 3 * 60);
    EXPECT_TRUE(game.Tappable(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::REWARD_BUTTON));
    ASSERT_TRUE(game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::CANCEL_BUTTON));
    // Leaving moves the saved target past what this visit may have won.
    EXPECT_NE(SkinSaveData::Instance().nextSkinIndex(), target);
    EXPECT_EQ(game.StoredNumber("Skin", "_nextSkinIndex"), SkinSaveData::Instance().nextSkinIndex());
}

TEST_P(FlowChestRoomTest, TheRunningKeyCountDecidesTheChestRoom) {
    const KeyCase c = GetParam();
    GameHarness game(std::string("FlowChestRoom") + c.name);
    // Level-step mode, where levels 1 and 2 grant no skin: the claim button follows when no chest room does.
    game.remoteConfig().skinPointOverride = false;
    SkinSaveData& skins = SkinSaveData::Instance();
    skins.setKeyCount(c.savedKeys);
    skins.Save();
    for (std::int32_t i = 0; i + 1 < c.level; ++i) LevelProgressSaveData::Instance().Update(i);
    LevelProgressSaveData::Instance().Save();

    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), c.level);
    if (c.ownAllKeySkins) {
        // Owned once the catalogue is loaded, before the level is played.
        for (const SkinMasterVO& master : game.app().project().Resolve<SkinMastersVO>().keyUnlockables())
            skins.AddSkinCode(master.code());
        skins.Save();
    }

    ASSERT_NO_FATAL_FAILURE(ClearToFollowUp(game));
    EXPECT_EQ(game.signals<GetKeySignal>().count(), c.level == 2 ? 1u : 0u);
    ASSERT_EQ(game.signals<LevelClearedSignal>().count(), 1u);
    EXPECT_EQ(game.signals<LevelClearedSignal>().last().totalKeyCount(), c.clearedKeys);
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), c.clearedKeys);
    ASSERT_EQ(game.SceneOpen(ScratchSceneLoader::SCENE_NAME), c.chestRoom) << game.DescribeScenes();

    if (c.chestRoom) {
        EXPECT_FALSE(game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME));
        ASSERT_NO_FATAL_FAILURE(SpendKeysAndLeave(game));
        ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME); }, 60 * 10))
            << game.DescribeScenes();
        EXPECT_FALSE(game.SceneOpen(ScratchSceneLoader::SCENE_NAME));
    }
    engine::di::Container* cleared = game.sceneContainer(LevelClearedSceneLoader::SCENE_NAME);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->TryResolve<EnableClaimButtonVO>() != nullptr, !c.chestRoom);
}

INSTANTIATE_TEST_SUITE_P(KeyCounts, FlowChestRoomTest,
                         ::testing::Values(KeyCase{"TwoSavedAndOnePickedUp", 2, 2, false, 3, true},
                                           KeyCase{"ThreeSavedNonePickedUp", 3, 1, false, 3, true},
                                           KeyCase{"ThreeSavedAndOnePickedUpStaysThree", 3, 2, false, 3, true},
                                           KeyCase{"OneSavedAndOnePickedUp", 1, 2, false, 2, false},
                                           KeyCase{"ThreeKeysButEveryKeySkinOwned", 3, 1, true, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of keys, the advert refills them: doubled by default, so the six remaining chests all open and the next
// button leads on.
TEST(FlowChestRoomAdvertTest, TheKeyAdvertOpensTheRemainingChests) {
    GameHarness game("FlowChestRoomAdvert");
    game.remoteConfig().skinPointOverride = false;
    SkinSaveData::Instance().setKeyCount(3);
    SkinSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_NO_FATAL_FAILURE(ClearToFollowUp(game));
    ASSERT_TRUE(game.SceneOpen(ScratchSceneLoader::SCENE_NAME)) << game.DescribeScenes();
    const std::int32_t target = SkinSaveData::Instance().nextSkinIndex();
    ASSERT_GE(target, 0);

    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(OpenChest(game, i));
    ASSERT_TRUE(game.StepUntil(
        [&] {
            game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
            return game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::REWARD_BUTTON);
        },
        CHEST_FRAMES));
    ASSERT_TRUE(game.StepUntil([&] { return SkinSaveData::Instance().keyCount() == 6; }, CHEST_FRAMES));
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 6);
    EXPECT_TRUE(game.ads().history().back().rewarded);
    EXPECT_FALSE(game.Tappable(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::NEXT_BUTTON));

    for (int i = 3; i < 9; ++i) ASSERT_NO_FATAL_FAILURE(OpenChest(game, i));
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 0);
    ASSERT_TRUE(game.StepUntil(
        [&] {
            game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
            return game.Tap(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::NEXT_BUTTON);
        },
        CHEST_FRAMES));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME); }, CHEST_FRAMES))
        << game.DescribeScenes();
    EXPECT_FALSE(game.SceneOpen(ScratchSceneLoader::SCENE_NAME));
    // Nine chests hold the target skin for sure.
    const SkinMastersVO& masters = game.app().project().Resolve<SkinMastersVO>();
    EXPECT_TRUE(SkinSaveData::Instance().HasSkin(masters.keyUnlockables()[static_cast<std::size_t>(target)]));
}

}  // namespace
}  // namespace clackway::testing
