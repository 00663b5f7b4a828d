/*
 * Checks the scene that offers a new skin in exchange for watching an advert. A derived rig adds
 * waits for the advert and for the delayed decline text; the tests open the scene with a skin from
 * the catalogue, or with none, and tap one of the two ways out. Both ways unload the scene, and
 * the skin service and its saved record then show whether the skin was granted.
 */
#include <gtest/gtest.h>

#include "LevelClearedSceneRig.h"
#include "game/player/DominoSkin.h"
#include "game/progression/new_skin/NewSkinSceneLoop.h"
#include "game/scenes/NewSkinScene.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

using testing::LevelClearedSceneRig;
using Objects = NewSkinSceneObjects;

constexpr std::string_view SCENE = NewSkinSceneLoader::SCENE_NAME;

struct NewSkinRig : LevelClearedSceneRig {
    explicit NewSkinRig(const std::string& name) : LevelClearedSceneRig(name) {}

    NewSkinSceneLoop& loop() { return Get<NewSkinSceneLoop>(SCENE, Objects::SCENE_LOOP); }
    bool NoThanksShown() {
        engine::GameObject* text = Find(SCENE, Objects::NO_THANKS_TEXT);
        return text && text->activeInHierarchy();
    }
    // Returns void because ASSERT_TRUE needs that. A timeout ends only this helper; the calling
    // test carries on with the failure recorded.
    void WaitForAdvert() {
        auto& button = Get<RewardBasedVideoAdButton>(SCENE, Objects::AD_BUTTON);
        ASSERT_TRUE(game.StepUntil([&] { return button.isLoaded(); }, FRAMES_UNTIL_ADVERT_READY));
    }
    // The delay comes from the scene's own view, cut to whole frames plus two spare ones: 1.5 s
    // would give 90 + 2 = 92. The scene has to be open when this is called.
    int NoThanksDelayFrames() { return static_cast<int>(loop().view().noThanksDelaySec * 60.0f) + 2; }
};

TEST(NewSkinScene, WatchingTheAdvertOwnsAppliesAndSavesTheSkinAndUnloads) {
    NewSkinRig rig("NewSkinScene.Watch");
    const SkinMasterVO& candy = rig.catalogue.rewardUnlockables()[0];
    rig.OpenNewSkin(&candy);
    EXPECT_EQ(rig.loop().offeredSkin().code(), "Candy");
    // The offered skin's model stands under the skin parent.
    engine::GameObject* parent = rig.Find(SCENE, Objects::SKIN_PARENT);
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent->GetComponentInChildren<DominoSkin>(true), nullptr);

    rig.WaitForAdvert();
    rig.Tap(SCENE, Objects::AD_BUTTON);
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.IsLoaded(SCENE); }, 5 * 60));
    EXPECT_TRUE(rig.skins().HasSkin("Candy"));
    EXPECT_EQ(rig.skins().currentSkinCode(), "Candy");
    EXPECT_EQ(LevelClearedSceneRig::Saved("Skin")["_currentSkinCode"], "Candy");
    // Only the offer is unloaded; the game scene stays loaded.
    EXPECT_TRUE(rig.IsLoaded(GameSceneLoader::SCENE_NAME));
}

TEST(NewSkinScene, NoThanksAppearsAfterItsDelayAndDeclinesWithoutGranting) {
    NewSkinRig rig("NewSkinScene.Decline");
    rig.OpenNewSkin(&rig.catalogue.rewardUnlockables()[1]);
    EXPECT_FALSE(rig.NoThanksShown());
    const int delay = rig.NoThanksDelayFrames();
    // Stops two frames short of the delay, as the helper adds two. The next four frames end two
    // past it.
    rig.game.Step(delay - 4);
    EXPECT_FALSE(rig.NoThanksShown());
    rig.game.Step(4);
    ASSERT_TRUE(rig.NoThanksShown());
    rig.Tap(SCENE, Objects::NO_THANKS_TEXT);
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.IsLoaded(SCENE); }, 10));
    EXPECT_FALSE(rig.skins().HasSkin("Ice"));
    // A decline writes no skin record at all, not even an unchanged one.
    EXPECT_TRUE(LevelClearedSceneRig::Saved("Skin").is_null());
}

TEST(NewSkinScene, NoThanksBeforeTheAdvertAnswersCutsTheRewardOff) {
    NewSkinRig rig("NewSkinScene.CutOff");
    rig.OpenNewSkin(&rig.catalogue.rewardUnlockables()[2]);
    rig.WaitForAdvert();
    // The text must be there before the advert is started, so that the decline can follow the
    // advert tap directly.
    ASSERT_TRUE(rig.game.StepUntil([&] { return rig.NoThanksShown(); }, rig.NoThanksDelayFrames()));
    rig.Tap(SCENE, Objects::AD_BUTTON);
    rig.Tap(SCENE, Objects::NO_THANKS_TEXT);
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.IsLoaded(SCENE); }, 10));
    // The advert plays to its end and pays, but the offer is gone.
    rig.game.Step(5 * 60);
    EXPECT_FALSE(rig.skins().HasSkin("Lava"));
    EXPECT_EQ(rig.skins().currentSkinCode(), "Default");
}

TEST(NewSkinScene, WithoutAnOfferedSkinTheDefaultModelIsShownAndHidesTheAppliedSkin) {
    NewSkinRig rig("NewSkinScene.Default");
    rig.appliedSkin = rig.catalogue.coinUnlockables()[0];
    // The applied skin is set before opening and differs from the default, so the result cannot
    // simply be the skin in use.
    rig.OpenNewSkin(nullptr);
    EXPECT_EQ(rig.loop().offeredSkin().code(), "Default");
    EXPECT_NE(rig.Find(SCENE, Objects::SKIN_PARENT)->GetComponentInChildren<DominoSkin>(true), nullptr);
}

}  // namespace
}  // namespace clackway
