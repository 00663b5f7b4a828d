// The new-skin scene through the real flow: in level-step mode after clearing a target level, before the
// level-cleared scene; in skin-point mode on top of the level-cleared scene once the gauge is full.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/new_skin/NewSkinVO.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/scenes/NewSkinScene.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

// Plays a level to its end in both skin modes and checks which skin is offered, when the offer
// opens relative to the result, and what the records hold afterwards. The first test turns skin
// points off, accepts by watching the advert and then expects the result scene; the second keeps
// the default mode, declines and goes on to the next level. The helpers resolve from the running
// game's containers, so both tests launch first. This limit gives a wait 900 frames, 15 seconds at
// 60 frames a second.
constexpr int SCENE_FRAMES = 60 * 15;

// Gives an empty code when the scene has no container, so a missing offer shows up as a failed
// comparison rather than a null dereference.
std::string OfferedSkin(GameHarness& game) {
    engine::di::Container* c = game.sceneContainer(NewSkinSceneLoader::SCENE_NAME);
    return c ? c->Resolve<SkinMasterVO>().code() : std::string();
}

// Takes entry 0 of the catalogue's reward list without a size check, so the catalogue must hold at
// least one reward skin.
std::string FirstRewardSkin(GameHarness& game) {
    return std::string(game.app().project().Resolve<SkinMastersVO>().rewardUnlockables()[0].code());
}

TEST(FlowNewSkinTest, ATargetLevelInLevelStepModeOffersItsSkinBeforeTheResult) {
    GameHarness game("FlowNewSkinLevelStep");
    game.remoteConfig().skinPointOverride = false;
    // Level 3 is the first target level.
    LevelProgressSaveData::Instance().Update(1);
    // The record counts levels from zero: with index 1 stored as cleared, play resumes at index 2,
    // which is number 3.
    LevelProgressSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), 3);
    const NewSkinVO* grant = game.gameContainer()->TryResolve<NewSkinVO>();
    ASSERT_NE(grant, nullptr);
    // A copy of the code, so the comparisons after the topple do not depend on the grant object in
    // the game scene's container.
    const std::string code = grant->master().code();
    EXPECT_EQ(code, FirstRewardSkin(game));

    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(NewSkinSceneLoader::SCENE_NAME); }, SCENE_FRAMES))
        << game.DescribeScenes();
    // The level already counts as cleared while the offer is open; just the result scene is held
    // back.
    EXPECT_EQ(game.signals<LevelClearedSignal>().count(), 1u);
    EXPECT_FALSE(game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME)) << "the result waits for the offer";
    EXPECT_EQ(OfferedSkin(game), code);

    // Watching the advert to its end: owned, applied and saved at once.
    ASSERT_TRUE(game.TapWhenReady(NewSkinSceneLoader::SCENE_NAME, NewSkinSceneObjects::AD_BUTTON, SCENE_FRAMES));
    ASSERT_TRUE(game.StepUntil([&] { return !game.SceneOpen(NewSkinSceneLoader::SCENE_NAME); }, SCENE_FRAMES));
    EXPECT_TRUE(game.ads().history().back().rewarded);
    // The first two checks read the record in memory, the third reads what was written to storage,
    // so a grant that was never saved would fail here.
    EXPECT_TRUE(SkinSaveData::Instance().HasSkin(code));
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), code);
    EXPECT_EQ(game.StoredText("Skin", "_currentSkinCode"), code);

    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME); }, SCENE_FRAMES));
    EXPECT_EQ(game.sceneContainer(LevelClearedSceneLoader::SCENE_NAME)->TryResolve<EnableClaimButtonVO>(), nullptr);
}

TEST(FlowNewSkinTest, AFullGaugeInSkinPointModeOffersItsTargetOverTheResult) {
    GameHarness game("FlowNewSkinSkinPoint");
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), 1);
    EXPECT_EQ(game.gameContainer()->TryResolve<NewSkinVO>(), nullptr);
    const std::string target = FirstRewardSkin(game);
    // The target is read before the level is cleared, because filling the gauge moves it on to
    // another skin.
    ASSERT_EQ(SkinPointSaveData::Instance().currentSkinCode(), target);

    // The first gauge needs few points: one cleared level fills it.
    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(NewSkinSceneLoader::SCENE_NAME); }, SCENE_FRAMES))
        << game.DescribeScenes();
    EXPECT_TRUE(game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME)) << "the result carries on underneath";
    EXPECT_EQ(OfferedSkin(game), target);
    // The gauge was saved before its animation: emptied, one more preview, the target moved on.
    EXPECT_EQ(game.StoredNumber("SkinPoint", "_point"), 0);
    EXPECT_EQ(game.StoredNumber("SkinPoint", "_previewCount"), 1);
    EXPECT_NE(game.StoredText("SkinPoint", "_currentSkinCode"), target);

    // Declined: nothing granted, the scene goes and the result offers only the way on.
    ASSERT_TRUE(game.TapWhenReady(NewSkinSceneLoader::SCENE_NAME, NewSkinSceneObjects::NO_THANKS_TEXT, SCENE_FRAMES));
    ASSERT_TRUE(game.StepUntil([&] { return !game.SceneOpen(NewSkinSceneLoader::SCENE_NAME); }, SCENE_FRAMES));
    EXPECT_FALSE(SkinSaveData::Instance().HasSkin(target));
    // The stored list must be as long as the one in memory; a record with no such list counts as
    // length 0.
    EXPECT_EQ(game.StoredArraySize("Skin", "_skinCodes").value_or(0), SkinSaveData::Instance().skinCodes().size());
    // Declining must not end in a rewarded advert. The history may be empty, which has to be
    // tested before back() is called, or may end with an advert of another kind.
    EXPECT_TRUE(game.ads().history().empty() || game.ads().history().back().kind != platform::AdsKit::AdKind::Rewarded);
    const std::uint64_t scene = game.gameSceneId();
    ASSERT_TRUE(game.StepUntil(
        [&] { return game.Tappable(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT); },
        SCENE_FRAMES));
    // Checked after the way on has become tappable, so the claim button is not merely waiting for
    // its turn to appear.
    EXPECT_FALSE(game.Tappable(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::CLAIM_BUTTON));
    EXPECT_EQ(game.Find(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT)
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "TAP TO NEXT");
    ASSERT_TRUE(game.Tap(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT));
    ASSERT_TRUE(game.WaitForNewGameScene(scene)) << game.DescribeScenes();
    EXPECT_EQ(game.level()->number(), 2);
}

}  // namespace
}  // namespace clackway::testing
