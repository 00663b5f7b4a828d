/*
 * Tests the component that keeps the player's coin balance during a level: it starts from a given
 * balance, adds the value of picked coins, and can pay one coin for each domino that topples after
 * the tap. A test sets the feature switches, builds the stage with a starting balance and only
 * then creates the accountant, which takes its dependencies from the rig's scene. Most results are
 * read as balance and as diff, the gain since the start.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/Accountant.h"
#include "game/levels/Coin.h"
#include "game/player/Domino.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerFacade.h"
#include "tests/game/levels/CoinRig.h"
#include "tests/support/TestPlayer.h"

namespace clackway {
namespace {

using testing::CoinRig;
using testing::TestPlayer;

class AccountantTest : public ::testing::Test {
protected:
    // Call this after BuildStage, whose last argument is the balance the accountant starts from.
    Accountant& MakeAccountant() {
        auto& accountant = engine::GameObject::Create("Accountant").AddComponent<Accountant>();
        accountant.Inject(rig.scene);
        return accountant;
    }
    // Placed at x = 8, away from the domino line and the player; the tests hand it to a
    // GetCoinSignal themselves.
    Coin& CoinWorth(std::int32_t value) {
        Coin& coin = *rig.Place(CoinPrefabs::Coin(rig.settings), {8, 0, 0}).GetComponent<Coin>();
        coin.setValue(value);
        return coin;
    }
    // Puts `count` dominoes in a line along +z from z = 0 and returns where the next one would go.
    float PlaceLine(int count) {
        const float spacing = player.facade().settings().distanceBetweenDominoes();
        for (int i = 0; i < count; ++i) {
            player.body().transform().setPosition({0, 0, spacing * static_cast<float>(i)});
            player.body().Move({0, -0.01f, 0});
            EXPECT_NE(player.facade().PlaceDomino(), nullptr) << i;
        }
        // Moves the player's body off the line so that it does not stand in the way of the falling
        // dominoes.
        player.body().transform().setPosition({6, 0, 0});
        return spacing * static_cast<float>(count);
    }

    CoinRig rig{"Accountant"};
    // Declared after rig because it is built on the rig's game.
    TestPlayer player{rig.game};
};

TEST_F(AccountantTest, WithTheCoinFeatureOffTheAccountKeepsTheStartingBalanceAndCountsNothing) {
    rig.switches.coinOn = false;
    rig.BuildStage({}, player.facade(), 120);
    Accountant& accountant = MakeAccountant();
    EXPECT_EQ(accountant.balance(), 120);
    EXPECT_EQ(accountant.startBalance().value(), 120);
    rig.bus.Fire(GetCoinSignal(CoinWorth(5)));
    EXPECT_EQ(accountant.balance(), 120);
    EXPECT_EQ(accountant.diff(), 0);
}

TEST_F(AccountantTest, PickedCoinsAddTheirValueAtOnce) {
    rig.BuildStage({{}, {{0, 0, 3}}, {}}, player.facade(), 120);
    Accountant& accountant = MakeAccountant();
    EXPECT_EQ(accountant.balance(), 120);
    std::vector<std::int32_t> seen;
    // A new subscriber receives the current balance at once, which is why 120 comes first in seen.
    auto sub = accountant.Balance().Subscribe([&](std::int32_t v) { seen.push_back(v); });

    rig.Picker({0, 0.5f, 3}, CoinRig::COINS);  // the stage's coin, worth 1
    rig.game.Step(4);
    ASSERT_EQ(rig.coins.size(), 1u);
    rig.bus.Fire(GetCoinSignal(CoinWorth(5)));
    EXPECT_EQ(accountant.balance(), 126);
    EXPECT_EQ(accountant.diff(), 6);
    // 120 at the start, 121 after the stage's coin worth 1, 126 after the coin worth 5, each as a
    // step of its own.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{120, 121, 126}));
}

TEST_F(AccountantTest, TheBalanceStaysWithinZeroAndTheLargestInteger) {
    rig.BuildStage({}, player.facade(), 0);
    Accountant& accountant = MakeAccountant();
    accountant.setBalance(-4);
    EXPECT_EQ(accountant.balance(), 0);
    accountant.setBalance(std::numeric_limits<std::int32_t>::max() - 1);
    // The maximum less 1, plus 3, would overflow a 32-bit integer; the balance has to stop at the
    // maximum.
    rig.bus.Fire(GetCoinSignal(CoinWorth(3)));
    EXPECT_EQ(accountant.balance(), std::numeric_limits<std::int32_t>::max());
}

// The parameter is the state of the skin point switch.
class AccountantToppling : public AccountantTest, public ::testing::WithParamInterface<bool> {};

// 40 placed dominoes and 5 of the stage's topple in one chain after the tap.
TEST_P(AccountantToppling, EveryDominoThatTopplesEarnsOneCoinOnlyWithoutSkinPoints) {
    const bool skinPoint = GetParam();
    rig.switches.skinPointOn = skinPoint;
    const float spacing = player.facade().settings().distanceBetweenDominoes();
    CoinRig::StageLayout layout;
    // PlaceLine(40) fills positions 0 to 39, so these five at 40 to 44 continue the line at the
    // same spacing and the chain can run on into them.
    for (int i = 0; i < 5; ++i) layout.dominoes.push_back({0, 0, spacing * static_cast<float>(40 + i)});
    Environments& environments = rig.BuildStage(layout, player.facade(), 10);
    ASSERT_EQ(environments.dominoes().size(), 5u);
    PlaceLine(40);
    Accountant& accountant = MakeAccountant();
    rig.game.Step(60);

    // Fired before anything falls, because a domino that is already toppling at the tap earns
    // nothing.
    rig.bus.Fire(StartTopplingSignal());
    rig.bus.Fire(StartTopplingSignal());  // only the first tap counts
    auto topple = player.facade().ToppleForwardAllAsync().Subscribe([](const engine::rx::Unit&) {});
    const auto allToppled = [&] {
        for (const Domino* d : player.facade().dominoList())
            if (!d->isToppling()) return false;
        for (const Domino* d : environments.dominoes())
            if (!d->isToppling()) return false;
        return true;
    };
    ASSERT_TRUE(rig.game.StepUntil(allToppled, 600));
    // Half a second more, so that a late or double payment would still show up in the totals.
    rig.game.Step(30);
    // 40 placed plus 5 of the stage make 45 coins, and 10 + 45 = 55. Had the second tap counted as
    // well, the gain would be higher.
    EXPECT_EQ(accountant.diff(), skinPoint ? 0 : 45);
    EXPECT_EQ(accountant.balance(), skinPoint ? 10 : 55);
}

INSTANTIATE_TEST_SUITE_P(SkinPoint, AccountantToppling, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(AccountantTest, ADominoAlreadyToppledAtTheTapPaysNothing) {
    rig.switches.skinPointOn = false;
    rig.BuildStage({}, player.facade(), 0);
    PlaceLine(3);
    Accountant& accountant = MakeAccountant();
    rig.game.Step(30);
    auto topple = player.facade().ToppleForwardAllAsync().Subscribe([](const engine::rx::Unit&) {});
    // The last domino toppling means the chain has run through the whole line before the tap is
    // signalled.
    ASSERT_TRUE(rig.game.StepUntil([&] { return player.facade().dominoList().back().isToppling(); }, 300));
    rig.bus.Fire(StartTopplingSignal());
    rig.game.Step(120);
    EXPECT_EQ(accountant.diff(), 0);
}

}  // namespace
}  // namespace clackway
