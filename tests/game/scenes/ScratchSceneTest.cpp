/*
 * Plays the chest room in which keys open chests holding coins or the target skin. The fixture
 * sets keys and coins, opens the scene and keeps its controller; its helpers open a chest to the
 * end and read the prize shown. The tests follow the room from there: keys run out, an advert
 * offers more, and a delayed cancel button or the next button leaves. Coins won are compared with
 * the balance, so the chests' random contents need not be known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/SwitchItem.h"
#include "game/progression/chest_room/ScratchController.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/progression/chest_room/TimelinePlayer.h"
#include "game/scenes/ScratchScene.h"
#include "tests/game/scenes/ContinueSceneRig.h"

namespace clackway::testing {
namespace {

using Mode = platform::AdsKit::Mode;
using Objects = ScratchSceneObjects;
constexpr std::string_view SCENE = ScratchSceneLoader::SCENE_NAME;

// The controller pointer is set by Open and belongs to the loaded scene, so Open has to run before
// controller() or OpenChest, and neither may be used once the room is gone.
class ScratchSceneTest : public ::testing::Test {
protected:
    // A chest room opened with `keys` keys, as the level run loop opens it after a clear.
    void Open(ContinueSceneRig& rig, std::int32_t keys) {
        // Keys and coins are set before the scene opens, because the room builds its key slots
        // from the key count. The known start of 40 coins lets a test check the balance as 40 plus
        // the prizes.
        rig.skins().setKeyCount(keys);
        rig.coins().Update(CoinBalanceVO(_startCoins));
        rig.Open(*rig.scratchLoader);
        _controller = &rig.Get<ScratchController>(SCENE, Objects::CONTROLLER);
    }
    ScratchController& controller() { return *_controller; }
    ScratchItem& Chest(ContinueSceneRig& rig, int index) { return rig.Get<ScratchItem>(SCENE, Objects::Chest(index)); }
    ControlSwitchValue Control(ContinueSceneRig& rig) { return rig.Get<ControlSwitchItem>(SCENE, "Controls").value(); }
    engine::GameObject& Cancel(ContinueSceneRig& rig) { return rig.Object(SCENE, Objects::CANCEL_BUTTON); }

    // Taps the chest and steps until its opening has finished (the room takes input again).
    void OpenChest(ContinueSceneRig& rig, int index) {
        rig.Tap(SCENE, Objects::Chest(index));
        // The chest counts as opened right after the tap, while the input stays locked until its
        // animation ends. Both have to be awaited, or the next tap would be ignored.
        ASSERT_TRUE(Chest(rig, index).IsOpened()) << index;
        ASSERT_TRUE(rig.game.StepUntil([this] { return !controller().isInputLocked(); }, ContinueSceneRig::Frames(2)));
        // A prize may bring up a dialog. It is closed here so that it does not lie over the room
        // at the next tap.
        if (rig.Object(SCENE, Objects::PRIZE_DIALOG).activeSelf()) rig.Tap(SCENE, Objects::DIALOG_CLOSE_BUTTON);
    }
    // What the opened chest shows: a coin amount, or -1 for the skin.
    int Prize(ContinueSceneRig& rig, int index) {
        ScratchItem& chest = Chest(rig, index);
        // The Open state of the switch stands for the skin here. In its other state the coin text
        // is read, which std::stoi needs to start with a number.
        if (chest.openedGroup().value() == ScratchSwitchValue::Open) return -1;
        return std::stoi(chest.coinText().text());
    }
    // The coins the opened chests held.
    int CoinsWon(ContinueSceneRig& rig) {
        int sum = 0;
        for (int i = 0; i < ScratchController::NUM_OF_BOX; ++i)
            if (Chest(rig, i).IsOpened() && Prize(rig, i) > 0) sum += Prize(rig, i);
        // The test for a prize above 0 keeps the skin's -1 out of the sum: prizes of 10, -1 and 20
        // give 30.
        return sum;
    }
    bool StepUntilGone(ContinueSceneRig& rig) {
        return rig.game.StepUntil([&rig] { return !rig.IsLoaded(SCENE); }, 10);
    }
    bool SlotHasKey(ContinueSceneRig& rig, int index) {
        return rig.Get<KeySwitchItem>(SCENE, Objects::KeySlot(index)).value() == KeySwitchValue::HasKey;
    }
    bool SlotShown(ContinueSceneRig& rig, int index) { return rig.Object(SCENE, Objects::KeySlot(index)).activeSelf(); }

    static constexpr std::int32_t _startCoins = 40;
    ScratchController* _controller = nullptr;
};

TEST_F(ScratchSceneTest, ThreeKeysOpenThreeChestsThenTheAdvertAndLaterCancelShow) {
    ContinueSceneRig rig("ScratchThreeKeys", Mode::Never);
    Open(rig, 3);
    EXPECT_EQ(rig.Get<RewardIconSwitchItem>(SCENE, "RewardIcon").value(), RewardIconSwitchValue::Skin);
    EXPECT_EQ(rig.Get<engine::ui::Image>(SCENE, "RewardIcon_Skin").sprite(), "SkinThumbnails/Gold");
    for (int i = 0; i < 6; ++i) {
        // Six slots exist, but with three keys only slots 0 to 2 are shown, each holding a key.
        EXPECT_EQ(SlotHasKey(rig, i), i < 3) << i;
        EXPECT_EQ(SlotShown(rig, i), i < 3) << i;
    }

    // While a chest opens the room holds the input: a tap on another chest does nothing.
    rig.Tap(SCENE, Objects::Chest(4));
    EXPECT_TRUE(controller().isInputLocked());
    // The lock works by leaving no current event system, so ordinary taps reach nothing.
    EXPECT_EQ(engine::ui::EventSystem::current(), nullptr);
    // The key is spent with the tap, not at the end of the opening, and the highest filled slot
    // empties first: 3 keys become 2 and slot 2 goes empty.
    EXPECT_EQ(rig.skins().keyCount(), 2);
    EXPECT_FALSE(SlotHasKey(rig, 2));
    rig.Tap(SCENE, Objects::Chest(5));
    // Calls the chest directly, past the event system, so the chest has to refuse by itself while
    // the room is locked.
    Chest(rig, 6).Tap();
    EXPECT_FALSE(Chest(rig, 5).IsOpened());
    EXPECT_FALSE(Chest(rig, 6).IsOpened());
    // Chest 4 was tapped by hand above, so the rest of its opening is awaited here in the way
    // OpenChest does it.
    ASSERT_TRUE(rig.game.StepUntil([this] { return !controller().isInputLocked(); }, ContinueSceneRig::Frames(2)));
    if (rig.Object(SCENE, Objects::PRIZE_DIALOG).activeSelf()) rig.Tap(SCENE, Objects::DIALOG_CLOSE_BUTTON);
    OpenChest(rig, 0);
    OpenChest(rig, 8);
    EXPECT_EQ(controller().lotteryBox().numOfOpenedBox(), 3);
    EXPECT_EQ(rig.skins().keyCount(), 0);
    EXPECT_EQ(rig.coins().balance().value(), _startCoins + CoinsWon(rig));

    EXPECT_EQ(Control(rig), ControlSwitchValue::RewardButton);
    EXPECT_FALSE(Cancel(rig).activeSelf());
    // Brackets the delay: half a second before its end the button is still hidden, and 0.6 s
    // later, 0.1 s past the end, it is up.
    rig.game.Step(ContinueSceneRig::Frames(controller().variables().cancelButtonDelayTime - 0.5f));
    EXPECT_FALSE(Cancel(rig).activeSelf());
    rig.game.Step(ContinueSceneRig::Frames(0.6f));
    EXPECT_TRUE(Cancel(rig).activeSelf());

    // Without keys a closed chest only shows the key alert.
    rig.Tap(SCENE, Objects::Chest(1));
    EXPECT_FALSE(Chest(rig, 1).IsOpened());
    EXPECT_TRUE(Chest(rig, 1).keyAlertTimeline().isPlaying());
    EXPECT_EQ(controller().lotteryBox().numOfOpenedBox(), 3);

    rig.Tap(Cancel(rig));
    EXPECT_TRUE(StepUntilGone(rig));
    // The saved target moves on whether or not it was won; the input is the game's again.
    EXPECT_EQ(rig.skins().nextSkinIndex(), 1);
    EXPECT_NE(engine::ui::EventSystem::current(), nullptr);
    // No advert was asked for on the way, so none may have been shown.
    EXPECT_EQ(rig.ads().history().size(), 0u);
}

TEST_F(ScratchSceneTest, ADoubledRewardOpensEveryChestAndTheTargetSkinIsWon) {
    ContinueSceneRig rig("ScratchDoubled", Mode::Ready);
    rig.remoteConfig.doubleKeyRewardOverride = true;
    // Neon is owned beforehand, so that the next target after Gold has to skip a skin.
    rig.skins().AddSkinCode("Neon");
    Open(rig, 3);
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "RewardCaption").text(), "GET+6");
    for (int i = 0; i < 3; ++i) OpenChest(rig, i);
    ASSERT_EQ(Control(rig), ControlSwitchValue::RewardButton);

    auto& rewardButton = rig.Get<engine::ui::Button>(SCENE, Objects::REWARD_BUTTON);
    rig.Tap(rewardButton.gameObject());
    // The advert pays six keys at once, which together with the first three are enough for all
    // nine chests.
    ASSERT_TRUE(rig.game.StepUntil([&rig] { return rig.skins().keyCount() == 6; }, ContinueSceneRig::Frames(6)));
    EXPECT_EQ(Control(rig), ControlSwitchValue::ChooseKey);
    EXPECT_FALSE(Cancel(rig).activeSelf());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(SlotShown(rig, i)) << i;
        EXPECT_TRUE(SlotHasKey(rig, i)) << i;
    }
    // The cancel delay that was running when the keys came back does not bring the button up.
    rig.game.Step(ContinueSceneRig::Frames(controller().variables().cancelButtonDelayTime));
    EXPECT_FALSE(Cancel(rig).activeSelf());

    for (int i = 3; i < ScratchController::NUM_OF_BOX; ++i) OpenChest(rig, i);
    int skins = 0;
    for (int i = 0; i < ScratchController::NUM_OF_BOX; ++i) skins += Prize(rig, i) == -1 ? 1 : 0;
    // With all chests open the skin must have turned up exactly once, whichever chest held it.
    EXPECT_EQ(skins, 1);
    EXPECT_TRUE(rig.skins().HasSkin("Gold"));
    EXPECT_EQ(rig.skins().currentSkinCode(), "Gold");
    EXPECT_EQ(rig.skins().keyCount(), 0);
    EXPECT_EQ(rig.coins().balance().value(), _startCoins + CoinsWon(rig));
    EXPECT_EQ(Control(rig), ControlSwitchValue::NextButton);

    rig.Tap(SCENE, Objects::NEXT_BUTTON);
    EXPECT_TRUE(StepUntilGone(rig));
    // Gold won and Neon owned: the next target is Galaxy.
    EXPECT_EQ(rig.skins().nextSkinIndex(), 2);
}

TEST_F(ScratchSceneTest, TheKeyAdvertWaitsForAnAdvertAndAnUnpaidOneGivesNoKeys) {
    ContinueSceneRig rig("ScratchKeyAdvert", Mode::Never);
    rig.remoteConfig.doubleKeyRewardOverride = false;
    Open(rig, 3);
    EXPECT_EQ(rig.Get<engine::ui::Text>(SCENE, "RewardCaption").text(), "GET+3");
    for (int i = 0; i < 3; ++i) OpenChest(rig, i);

    auto& rewardButton = rig.Get<engine::ui::Button>(SCENE, Objects::REWARD_BUTTON);
    engine::GameObject& waiting = rig.Object(SCENE, ScratchController::WAITING_GROUP);
    // No advert is ready, so the tap starts a wait: the waiting group shows and the button is
    // blocked against a second request.
    rig.Tap(rewardButton.gameObject());
    EXPECT_TRUE(waiting.activeSelf());
    EXPECT_FALSE(rewardButton.interactable());

    // An advert now becomes available, which ends the wait and plays without another tap. In Skip
    // mode it closes without paying.
    rig.ads().SetMode(Mode::Skip);
    ASSERT_TRUE(rig.game.StepUntil([&waiting] { return !waiting.activeSelf(); }, ContinueSceneRig::Frames(3)));
    EXPECT_TRUE(rewardButton.interactable());
    ASSERT_TRUE(rig.game.StepUntil([&rig] { return !rig.ads().isShowing(); }, ContinueSceneRig::Frames(3)));
    // Leaves the result two frames to arrive after the advert has closed, so that keys granted
    // late would still be noticed.
    rig.game.Step(2);
    EXPECT_EQ(rig.skins().keyCount(), 0);
    // The offer stays open after an unpaid advert, so the same button can be used for the next
    // attempt below.
    EXPECT_EQ(Control(rig), ControlSwitchValue::RewardButton);

    rig.ads().SetMode(Mode::Ready);
    ASSERT_TRUE(rig.game.StepUntil([&rig] { return rig.ads().IsRewardedVideoReady(); }, ContinueSceneRig::Frames(3)));
    rig.Tap(rewardButton.gameObject());
    ASSERT_TRUE(rig.game.StepUntil([&rig] { return rig.skins().keyCount() == 3; }, ContinueSceneRig::Frames(5)));
    // The plain reward refills three slots and leaves the other three hidden, unlike the doubled
    // one, which shows all six.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(SlotHasKey(rig, i), i < 3) << i;
        EXPECT_EQ(SlotShown(rig, i), i < 3) << i;
    }
    EXPECT_EQ(Control(rig), ControlSwitchValue::ChooseKey);
    // Opening a chest proves the granted keys can be spent: 3 become 2.
    OpenChest(rig, 3);
    EXPECT_EQ(rig.skins().keyCount(), 2);
}

TEST_F(ScratchSceneTest, LeavingWhileWaitingForAnAdvertShowsNone) {
    ContinueSceneRig rig("ScratchLeaveWaiting", Mode::Never);
    Open(rig, 3);
    for (int i = 0; i < 3; ++i) OpenChest(rig, i);
    rig.Tap(SCENE, Objects::REWARD_BUTTON);
    // The cancel button comes up even while the room waits for an advert, so the player is not
    // held there.
    ASSERT_TRUE(rig.game.StepUntil([&] { return Cancel(rig).activeSelf(); }, ContinueSceneRig::Frames(4)));
    rig.Tap(Cancel(rig));
    EXPECT_TRUE(StepUntilGone(rig));
    // An advert turns up only after the room is gone. Had the wait survived, it would be shown now
    // and could pay keys to a closed room.
    rig.ads().SetMode(Mode::Ready);
    rig.game.Step(ContinueSceneRig::Frames(3));
    EXPECT_TRUE(rig.ads().history().empty());
    EXPECT_EQ(rig.skins().keyCount(), 0);
}

TEST_F(ScratchSceneTest, IdleShakesVisitEveryClosedChestOnceARoundAndSkipOpenedOnes) {
    ContinueSceneRig rig("ScratchShake", Mode::Never);
    Open(rig, 3);
    OpenChest(rig, 4);
    std::vector<int> shaken;
    // Remembers the previous frame for each chest, so that a shake lasting many frames is recorded
    // once, at the frame it starts.
    std::vector<bool> wasPlaying(ScratchController::NUM_OF_BOX, false);
    const float interval = controller().variables().shakeBoxInterval;
    // Runs for 2 * 9 = 18 intervals, while two rounds of the eight closed chests make 16 shakes.
    for (int frame = 0; frame < ContinueSceneRig::Frames(2 * ScratchController::NUM_OF_BOX * interval); ++frame) {
        for (int i = 0; i < ScratchController::NUM_OF_BOX; ++i) {
            const bool playing = Chest(rig, i).shakeChestTimeline().isPlaying();
            if (playing && !wasPlaying[static_cast<std::size_t>(i)]) shaken.push_back(i);
            wasPlaying[static_cast<std::size_t>(i)] = playing;
        }
        rig.game.Step();
    }
    // Eight closed chests, each once a round, in the same order both rounds; the opened one never.
    ASSERT_GE(shaken.size(), 16u);
    std::vector<int> round(shaken.begin() + 1, shaken.begin() + 9);
    // Sorting works on a copy, because the order within the round is needed again for the
    // comparison with the following one.
    std::vector<int> sorted = round;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(std::count(shaken.begin(), shaken.end(), 4), 0);
    EXPECT_EQ(std::vector<int>(shaken.begin() + 9, shaken.begin() + 17), round);
}

TEST_F(ScratchSceneTest, WithEveryKeySkinOwnedTheRoomHoldsOnlyCoins) {
    ContinueSceneRig rig("ScratchCoinsOnly", Mode::Never);
    // Owns all three skins before the room opens, so no target is left to put into a chest.
    for (const char* code : {"Gold", "Neon", "Galaxy"}) rig.skins().AddSkinCode(code);
    Open(rig, 3);
    EXPECT_EQ(rig.Get<RewardIconSwitchItem>(SCENE, "RewardIcon").value(), RewardIconSwitchValue::Coin);
    for (int i = 0; i < 3; ++i) {
        OpenChest(rig, i);
        // A skin would read as -1, so a prize above 0 shows that the chest held coins.
        EXPECT_GT(Prize(rig, i), 0) << i;
    }
    // Owning the skins through AddSkinCode does not apply them, so the default stays in use.
    EXPECT_EQ(rig.skins().currentSkinCode(), "Default");
    rig.game.Step(ContinueSceneRig::Frames(3.5f));
    rig.Tap(Cancel(rig));
    EXPECT_TRUE(StepUntilGone(rig));
    // -1 stands for no target left.
    EXPECT_EQ(rig.skins().nextSkinIndex(), -1);
}

}  // namespace
}  // namespace clackway::testing
