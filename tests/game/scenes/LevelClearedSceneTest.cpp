/*
 * Plays the result scene shown after a cleared level and checks its gauge, claim, hand-over and
 * debug switch. A test prepares the saved gauge, the coins or the advert mode on a rig, opens the
 * scene with the collected coins, the earned points and a flag for claim and gauge, then steps
 * frames at 60 a second. The preparation has to come first, because the points are booked on
 * opening while the gauge animates afterwards. The hand-over is read from nextLevelSignals, where
 * each entry is the coin balance passed on to the next level.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LevelClearedSceneRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/level_cleared/ClaimButton.h"
#include "game/progression/level_cleared/LevelClearedSceneLoop.h"
#include "game/progression/level_cleared/SkinPointGroup.h"
#include "game/progression/new_skin/NewSkinSceneLoop.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/services/DebugSettings.h"

namespace clackway {
namespace {

using testing::LevelClearedSceneRig;
using Objects = LevelClearedSceneObjects;
using platform::AdsKit;

constexpr std::string_view SCENE = LevelClearedSceneLoader::SCENE_NAME;
constexpr std::string_view NEW_SKIN = NewSkinSceneLoader::SCENE_NAME;
// The whole result sequence with a gauge takes 4.7 s of game time.
constexpr int SEQUENCE_FRAMES = 6 * 60;

// A name that is not found counts as inactive, so an expectation of false also passes for an
// object that does not exist.
bool Active(LevelClearedSceneRig& rig, std::string_view name) {
    engine::GameObject* object = rig.Find(SCENE, name);
    return object && object->activeInHierarchy();
}

TEST(LevelClearedScene, GaugeFillsFromTheSavedPointsAndTheRecordIsSavedBeforeAnyAnimation) {
    LevelClearedSceneRig rig("LevelClearedScene.Gauge");
    rig.SetGauge(10, 4);
    rig.OpenLevelCleared(5, 3, true);
    auto& group = rig.Get<SkinPointGroup>(SCENE, "SkinPointGroup");
    EXPECT_FLOAT_EQ(group.percentage(), 0.4f);
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "PercentageText").text(), "40%");
    // The gauge still reads 40% here, yet the record already holds 4 + 3 = 7. A player who quits
    // during the animation therefore keeps the earned points.
    EXPECT_EQ(LevelClearedSceneRig::Saved("SkinPoint")["_point"], 7);
    EXPECT_FALSE(Active(rig, "CoinGroup"));
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "CollectedCoinText").text(), "5");

    // Charging while the gauge fills.
    rig.game.Step(90);
    EXPECT_TRUE(rig.Get<engine::anim::Animator>(SCENE, "SkinPointGroup").GetBool(SkinPointGroup::PropertyCharging));
    // The coin group appears when the gauge part is over, so it serves as the end marker: from
    // here the percentage is final and the charging flag is down again.
    ASSERT_TRUE(rig.game.StepUntil([&] { return Active(rig, "CoinGroup"); }, SEQUENCE_FRAMES));
    EXPECT_FLOAT_EQ(group.percentage(), 0.7f);
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "PercentageText").text(), "70%");
    EXPECT_FALSE(rig.Get<engine::anim::Animator>(SCENE, "SkinPointGroup").GetBool(SkinPointGroup::PropertyCharging));
    EXPECT_FALSE(rig.IsLoaded(NEW_SKIN));
    EXPECT_TRUE(Active(rig, Objects::CLAIM_BUTTON));
    EXPECT_FALSE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
    // One frame more than a second: the text was still hidden when the coins appeared and follows
    // them with a delay.
    rig.game.Step(61);
    EXPECT_TRUE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
    // With the claim offered the text keeps the scene's own wording.
    EXPECT_NE(rig.Get<engine::ui::Text>(SCENE, Objects::TAP_TO_NEXT_TEXT).text(), "TAP TO NEXT");
    EXPECT_TRUE(rig.nextLevelSignals.empty());
}

TEST(LevelClearedScene, GaugeNeverStartsFullAndSpendsThePointsOrGrantsTheTarget) {
    // One gauge run on a capacity of 10, with Candy as the current target and `next` as the skin
    // that follows it. The fields start and end are what the gauge displays; savedPoint,
    // previewCount and target are the booked state right after opening; grants tells whether the
    // new-skin scene opens.
    struct Case {
        std::int32_t current, earned;
        std::optional<std::string> next;
        float start, end;
        std::int32_t savedPoint, previewCount;
        std::optional<std::string> target;
        bool grants;
    };
    // In the first row 4 + 3 = 7 stays below 10, so the points are kept and Candy remains the
    // target. In the second 8 + 5 = 13 passes 10: the display stops at 1.0, the saved points drop
    // to 0 without carrying over the surplus of 3, and the target moves on to Ice.
    const std::vector<Case> cases = {
        {4, 3, "Ice", 0.4f, 0.7f, 7, 0, "Candy", false},
        {8, 5, "Ice", 0.8f, 1.0f, 0, 1, "Ice", true},
        // Already full at entry: shown one point short, then granted.
        {12, 1, "Ice", 0.9f, 1.0f, 0, 1, "Ice", true},
        // Nothing toppled: no points and no failure.
        {3, 0, "Ice", 0.3f, 0.3f, 3, 0, "Candy", false},
        {12, 0, "Ice", 0.9f, 1.0f, 0, 1, "Ice", true},
        // The target was the last unowned reward skin: it stays the target.
        {9, 4, "Candy", 0.9f, 1.0f, 0, 1, "Candy", true},
        {9, 4, std::nullopt, 0.9f, 1.0f, 0, 1, std::nullopt, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // Each case gets a rig with a name of its own, so the gauge it starts from is the one set
        // on the next line.
        LevelClearedSceneRig rig("LevelClearedScene.Spend" + std::to_string(i));
        rig.SetGauge(10, c.current, c.next);
        rig.OpenLevelCleared(5, c.earned, true);
        auto& group = rig.Get<SkinPointGroup>(SCENE, "SkinPointGroup");
        EXPECT_FLOAT_EQ(group.percentage(), c.start);
        // The booked state is checked before the test steps a frame: a full gauge is already spent
        // while the display still stands at its start value.
        EXPECT_EQ(rig.skinPoints().point(), c.savedPoint);
        EXPECT_EQ(rig.skinPoints().previewCount(), c.previewCount);
        EXPECT_EQ(rig.skinPoints().currentSkinCode(), c.target);
        EXPECT_EQ(LevelClearedSceneRig::Saved("SkinPoint")["_point"], c.savedPoint);

        // A failed ASSERT leaves the whole test function, so a case that gets stuck here also
        // skips the cases after it.
        ASSERT_TRUE(rig.game.StepUntil([&] { return Active(rig, "CoinGroup"); }, SEQUENCE_FRAMES));
        EXPECT_FLOAT_EQ(group.percentage(), c.end);
        EXPECT_EQ(rig.IsLoaded(NEW_SKIN), c.grants);
        // The claim and the new skin exclude each other: a run that grants a skin offers no claim.
        EXPECT_EQ(rig.Get<LevelClearedSceneLoop>(SCENE, Objects::SCENE_LOOP).claimOffered(), !c.grants);
        if (c.grants) {
            // The offer is the skin the points were collected for. The stored target may already
            // read Ice by now, as in the second row.
            EXPECT_EQ(rig.Get<NewSkinSceneLoop>(NEW_SKIN, "NewSkinSceneLoop").offeredSkin().code(), "Candy");
        }
    }
}

// With 8 + 5 points the gauge passes 10, so the skin offer opens. Declining it must lead back to
// the result scene, which then hands over as usual.
TEST(LevelClearedScene, FullGaugeOpensTheNewSkinSceneOnTopAndTheHandOverWaitsBelowIt) {
    LevelClearedSceneRig rig("LevelClearedScene.Grant");
    rig.SetGauge(10, 8);
    rig.coins().Update(100);
    rig.OpenLevelCleared(5, 5, true);
    ASSERT_TRUE(rig.game.StepUntil([&] { return rig.IsLoaded(NEW_SKIN); }, SEQUENCE_FRAMES));
    // The result sequence goes on underneath while the new-skin scene is open, so its text becomes
    // active although it is covered.
    ASSERT_TRUE(rig.game.StepUntil([&] { return Active(rig, Objects::TAP_TO_NEXT_TEXT); }, 2 * 60));
    EXPECT_FALSE(Active(rig, Objects::CLAIM_BUTTON));
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, Objects::TAP_TO_NEXT_TEXT).text(), "TAP TO NEXT");

    // The new-skin scene covers the screen: the hand-over text below cannot be tapped.
    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    EXPECT_TRUE(rig.nextLevelSignals.empty());

    ASSERT_TRUE(rig.game.StepUntil(
        [&] { return rig.Find(NEW_SKIN, NewSkinSceneObjects::NO_THANKS_TEXT)->activeInHierarchy(); }, 3 * 60));
    rig.Tap(NEW_SKIN, NewSkinSceneObjects::NO_THANKS_TEXT);
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.IsLoaded(NEW_SKIN); }, 10));
    EXPECT_FALSE(rig.skins().HasSkin("Candy"));
    EXPECT_TRUE(rig.IsLoaded(SCENE));

    // Two taps must give one signal. It carries the 100 coins set above; the 5 collected coins
    // shown by the scene are not added on top.
    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    rig.game.Step(5);
    EXPECT_EQ(rig.nextLevelSignals, std::vector<std::int32_t>{100});
}

TEST(LevelClearedScene, ClaimPaysFourTimesTheCollectedCoinsOnlyForARewardedAdvert) {
    struct Case {
        AdsKit::Mode mode;
        std::int32_t balance;
    };
    // A rewarded claim pays 4 * 12 = 48 on top of 112, which makes 160. A skipped or failed advert
    // pays nothing but still hands over, with the balance of 112.
    for (const Case& c :
         {Case{AdsKit::Mode::Ready, 112 + 48}, Case{AdsKit::Mode::Skip, 112}, Case{AdsKit::Mode::Fail, 112}}) {
        SCOPED_TRACE(std::string(AdsKit::ModeName(c.mode)));
        LevelClearedSceneRig rig("LevelClearedScene.Claim" + std::string(AdsKit::ModeName(c.mode)), c.mode);
        rig.coins().Update(112);
        rig.OpenLevelCleared(12, 3, true);
        auto& claim = rig.Get<ClaimButton>(SCENE, Objects::CLAIM_BUTTON);
        // The claim reacts to a tap only once an advert is loaded. In Fail mode it loads as well,
        // so that case fails when the advert is shown, not before.
        ASSERT_TRUE(
            rig.game.StepUntil([&] { return claim.isLoaded(); }, LevelClearedSceneRig::FRAMES_UNTIL_ADVERT_READY));
        // Gives the delayed text time to appear, so that its absence after the tap below proves
        // the claim hid it.
        rig.game.Step(60);
        ASSERT_TRUE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
        EXPECT_TRUE(rig.Get<engine::anim::Animator>(SCENE, "Light").enabled());

        rig.Tap(SCENE, Objects::CLAIM_BUTTON);
        EXPECT_FALSE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
        // The signal comes without a further tap in all three modes. The 30 frames after it would
        // reveal a second one.
        ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.nextLevelSignals.empty(); }, 6 * 60));
        rig.game.Step(30);
        EXPECT_EQ(rig.nextLevelSignals, std::vector<std::int32_t>{c.balance});
        EXPECT_EQ(rig.coins().balance().value(), c.balance);
        if (c.balance != 112) {
            EXPECT_EQ(LevelClearedSceneRig::Saved("CoinBalance")["_balance"], c.balance);
        }
    }
}

TEST(LevelClearedScene, WithoutAReadyAdvertTheClaimCannotBePressedAndTheTextHandsOver) {
    LevelClearedSceneRig rig("LevelClearedScene.NoAdvert", AdsKit::Mode::Never);
    rig.coins().Update(30);
    rig.OpenLevelCleared(12, 3, true);
    // Waits as long as the claim test allows for an advert to load, so the claim is not unloaded
    // merely because it was checked too early.
    rig.game.Step(LevelClearedSceneRig::FRAMES_UNTIL_ADVERT_READY);
    EXPECT_FALSE(rig.Get<ClaimButton>(SCENE, Objects::CLAIM_BUTTON).isLoaded());
    EXPECT_FALSE(rig.Get<engine::anim::Animator>(SCENE, "Light").enabled());
    // This tap must neither hand over nor take the text away, since the text is the way out that
    // remains without an advert.
    rig.Tap(SCENE, Objects::CLAIM_BUTTON);
    rig.game.Step(60);
    EXPECT_TRUE(rig.nextLevelSignals.empty());
    ASSERT_TRUE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    EXPECT_EQ(rig.nextLevelSignals, std::vector<std::int32_t>{30});
}

TEST(LevelClearedScene, WithoutClaimOrGaugeOnlyTheCoinsAndLaterTheHandOverShow) {
    LevelClearedSceneRig rig("LevelClearedScene.Plain");
    rig.coins().Update(57);
    // With the flag false there is neither gauge nor claim, so the coins show at once instead of
    // after the gauge.
    rig.OpenLevelCleared(7, 3, false);
    EXPECT_FALSE(Active(rig, "SkinPointGroup"));
    EXPECT_TRUE(Active(rig, "CoinGroup"));
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "CollectedCoinText").text(), "7");
    EXPECT_FALSE(Active(rig, Objects::CLAIM_BUTTON));
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, Objects::TAP_TO_NEXT_TEXT).text(), "TAP TO NEXT");
    // Brackets the delay of the text around one second: still hidden after 54 frames (0.9 s),
    // shown after 54 + 8 = 62.
    rig.game.Step(54);
    EXPECT_FALSE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
    rig.game.Step(8);
    EXPECT_TRUE(Active(rig, Objects::TAP_TO_NEXT_TEXT));
    // The gauge record is left alone without a snapshot.
    EXPECT_TRUE(LevelClearedSceneRig::Saved("SkinPoint").is_null());

    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    rig.Tap(SCENE, Objects::TAP_TO_NEXT_TEXT);
    rig.game.Step(5);
    EXPECT_EQ(rig.nextLevelSignals, std::vector<std::int32_t>{57});
    EXPECT_TRUE(rig.Get<LevelClearedSceneLoop>(SCENE, Objects::SCENE_LOOP).finished());
}

TEST(LevelClearedScene, DebugSwitchShowsAndHidesTheResultTexts) {
    LevelClearedSceneRig rig("LevelClearedScene.Debug");
    rig.OpenLevelCleared(7, 3, false);
    DebugSettings& debug = rig.game.debugSettings();
    // No frames are stepped between the switch and the checks, so it has to act at once in both
    // directions. The scene was opened without a gauge, which is why SkinPointGroup is not
    // expected back.
    debug.setEnableLevelClearedUI(false);
    for (std::string_view name : {"LevelCompleteText", "CoinGroup", "SkinPointGroup", "TapToNextText"})
        EXPECT_FALSE(Active(rig, name)) << name;
    debug.setEnableLevelClearedUI(true);
    EXPECT_TRUE(Active(rig, "LevelCompleteText"));
    EXPECT_TRUE(Active(rig, "CoinGroup"));
}

}  // namespace
}  // namespace clackway
