/*
 * Plays coin pick-ups through simulated frames. The fixture puts one coin at z = 2; the tests
 * bring picker boxes into a coin's trigger, step the game, and compare the coin's own state with
 * the pick-up signals the rig recorded from the scene's bus. The last test replaces the boxes with
 * a real steered player.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/levels/Coin.h"
#include "game/levels/CoinPrefabs.h"
#include "game/levels/KeyObject.h"
#include "game/levels/Tag.h"
#include "game/player/CrashDetector.h"
#include "game/player/IgnoreCrashTag.h"
#include "tests/game/levels/CoinRig.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::CoinRig;

// Members are initialised in the order they are declared, so rig must stay above coin, which is
// placed through it.
class CoinTest : public ::testing::Test {
protected:
    CoinRig rig{"Coin"};
    Coin& coin = *rig.Place(CoinPrefabs::Coin(rig.settings), {0, 0, 2}).GetComponent<Coin>();
};

TEST_F(CoinTest, APickerEnteringTheTriggerPicksTheCoinOnceAtTheEndOfTheFrame) {
    engine::GameObject& picker = rig.Picker({0, 0.5f, 0}, CoinRig::COINS);
    // The box is 2 m short of the coin here, so these frames show that a picker merely being
    // present picks nothing.
    rig.game.Step(3);
    EXPECT_TRUE(rig.coins.empty());

    picker.transform().setPosition({0, 0.5f, 2});
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.coins.empty(); }, 4));
    ASSERT_EQ(rig.coins.size(), 1u);
    EXPECT_EQ(rig.coins[0], &coin);
    EXPECT_TRUE(coin.picked());
    // After the pick-up the collider is off, which keeps the trigger from firing again, while the
    // object itself lives on to play the get animation and its particles.
    const Coin::References& parts = coin.references();
    EXPECT_FALSE(parts.collider->enabled());
    EXPECT_EQ(parts.animator->GetCurrentAnimatorStateInfo(0).nameHash, Coin::GET_STATE_HASH);
    EXPECT_TRUE(parts.particles->isPlaying());

    // Staying inside, leaving and coming back pick nothing more.
    rig.game.Step(5);
    picker.transform().setPosition({0, 0.5f, 0});
    rig.game.Step(5);
    picker.transform().setPosition({0, 0.5f, 2});
    rig.game.Step(5);
    EXPECT_EQ(rig.coins.size(), 1u);
}

TEST_F(CoinTest, TwoPickersInOneFrameGiveOnePickUp) {
    // Both boxes start 3 m to either side, clear of the coin at x = 0. They are then moved with no
    // step between, so the physics sees both arrive in the same frame.
    engine::GameObject& a = rig.Picker({-3, 0.5f, 2}, CoinRig::COINS);
    engine::GameObject& b = rig.Picker({3, 0.5f, 2}, CoinRig::COINS);
    rig.game.Step(2);
    a.transform().setPosition({-0.1f, 0.5f, 2});
    b.transform().setPosition({0.1f, 0.5f, 2});
    rig.game.Step(6);
    EXPECT_EQ(rig.coins.size(), 1u);
}

// The marker decides, not the layer: each box is on the player layer, yet one with no marker or
// only the key marker leaves the coin unpicked and its collider on.
TEST_F(CoinTest, OnlyACoinPickerPicksACoin) {
    const struct {
        int picks;
        bool picked;
    } cases[] = {{CoinRig::NOTHING, false}, {CoinRig::KEYS, false}, {CoinRig::COINS | CoinRig::KEYS, true}};
    float x = 4.0f;
    for (const auto& c : cases) {
        // Each case gets its own coin at x = 4, 8 and 12. The 4 m gaps keep a picker from touching
        // a neighbour's coin or the fixture's coin at x = 0.
        Coin& target = *rig.Place(CoinPrefabs::Coin(rig.settings), {x, 0, 2}).GetComponent<Coin>();
        rig.Picker({x, 0.5f, 2}, c.picks);
        rig.game.Step(6);
        EXPECT_EQ(target.picked(), c.picked) << "picks " << c.picks;
        EXPECT_EQ(target.references().collider->enabled(), !c.picked) << "picks " << c.picks;
        x += 4.0f;
    }
    // Counted over all three cases: only the last box carried the coin marker.
    EXPECT_EQ(rig.coins.size(), 1u);
}

TEST_F(CoinTest, ValueIsClampedAtZeroAndHideSwitchesTheModelOff) {
    coin.setValue(-5);
    EXPECT_EQ(coin.value(), 0);
    coin.setValue(7);
    EXPECT_EQ(coin.value(), 7);
    EXPECT_TRUE(coin.references().meshRenderer->enabled());
    coin.Hide();
    EXPECT_FALSE(coin.references().meshRenderer->enabled());
}

TEST_F(CoinTest, TheTemplateCarriesTheAuthoredValueEffectTagAndATrigger) {
    EXPECT_EQ(coin.value(), rig.settings.coinValue);
    EXPECT_EQ(coin.effect(), rig.settings.coinEffect);
    EXPECT_TRUE(coin.gameObject().CompareTag(Tag::Coin.name()));
    EXPECT_NE(coin.GetComponent<IgnoreCrashTag>(), nullptr);
    EXPECT_TRUE(coin.references().collider->isTrigger());
}

// The rig hears of the pick-up only through the scene container's bus, so a recorded signal shows
// that Create injected the copy as well as cloning it.
TEST_F(CoinTest, TheFactoryMakesInjectedCopiesThatReportPickUps) {
    Coin::Factory factory(rig.scene, CoinPrefabs::Coin(rig.settings));
    Coin& made = factory.Create();
    made.transform().setPosition({5, 0, 5});
    rig.Picker({5, 0.5f, 5}, CoinRig::COINS);
    rig.game.Step(4);
    ASSERT_EQ(rig.coins.size(), 1u);
    EXPECT_EQ(rig.coins[0], &made);
}

TEST(CoinWithPlayer, TheSteeredPlayerPicksACoinUpWithoutCrashingIntoIt) {
    CoinRig rig("CoinWithPlayer");
    testing::TestStage::Ground(0, 0, 20, 20);
    testing::TestPlayer player(rig.game);
    ASSERT_NE(player.body().GetComponent<CoinPickerTag>(), nullptr);  // the player template carries the marker
    rig.Place(CoinPrefabs::Coin(rig.settings), {0, 0, 1.5f});
    // Placed dominoes touch the crash volume too; anything else is reported without a domino.
    int crashes = 0;
    // A null domino stands for a crash into something else, so a coin that counted as an obstacle
    // would raise this number.
    auto crashSub = player.crashDetector().CrashAsObservable().Subscribe([&](Domino* d) { crashes += d ? 0 : 1; });
    auto control = player.facade().ControlAsync(player.input()).Subscribe([](const engine::rx::Unit&) {});
    // The drag changes only y, with x held at 540, because the coin lies straight ahead at x = 0,
    // z = 1.5.
    player.DragTo({540, 900}, {540, 1000}, 10);
    ASSERT_TRUE(rig.game.StepUntil([&] { return !rig.coins.empty(); }, 240));
    EXPECT_EQ(rig.coins.size(), 1u);
    EXPECT_EQ(crashes, 0);
}

}  // namespace
}  // namespace clackway
