/*
 * Checks the pool behind the flying coin effects. The fixture runs the installer on the rig's
 * scene container with an initial size of 2; the tests then take coins with the factory's Create,
 * give them back with Dispose, and follow the pool's counts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/levels/CoinPrefabs.h"
#include "game/levels/EffectCoin.h"
#include "game/levels/EffectCoinInstaller.h"
#include "tests/game/levels/CoinRig.h"

namespace clackway {
namespace {

using testing::CoinRig;

class EffectCoinTest : public ::testing::Test {
protected:
    // Bindings are installed first, then InstantiateNonLazy makes the container create what should
    // exist at once. rig and parent are declared further down but are already initialised when
    // this body runs.
    EffectCoinTest() {
        EffectCoinInstaller installer(&parent.transform(), CoinPrefabs::EffectCoin(rig.settings), 2);
        installer.InstallBindings(rig.scene);
        rig.scene.InstantiateNonLazy();
    }
    CoinRig rig{"EffectCoin"};
    engine::GameObject& parent = engine::GameObject::Create("EffectCoins");
    // Resolved on each call instead of being held in a field, because the bindings do not exist
    // until the constructor body has run.
    EffectCoin::Factory& factory() { return rig.scene.Resolve<EffectCoin::Factory>(); }
    EffectCoin::Pool& pool() { return rig.scene.Resolve<EffectCoin::Pool>(); }
};

TEST_F(EffectCoinTest, ThePoolIsFilledAtOnceWithNumberedInactiveCoins) {
    EXPECT_EQ(pool().numInactive(), 2);
    EXPECT_EQ(pool().numActive(), 0);
    // The true argument brings in inactive objects; every pooled coin is inactive at this point,
    // so the search would otherwise find none.
    const auto coins = parent.GetComponentsInChildren<EffectCoin>(true);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0]->name(), "EffectCoin001");
    EXPECT_EQ(coins[1]->name(), "EffectCoin002");
    for (EffectCoin* coin : coins) EXPECT_FALSE(coin->gameObject().activeSelf());
}

TEST_F(EffectCoinTest, CreateTakesAnActiveCoinAtThePositionAndDisposeResetsAndReturnsIt) {
    EffectCoin& coin = factory().Create({1, 2, 3});
    EXPECT_TRUE(coin.gameObject().activeInHierarchy());
    EXPECT_EQ(coin.pool(), &pool());
    EXPECT_EQ(coin.transform().position(), glm::vec3(1, 2, 3));

    // Scale and rotation are moved off their defaults first, otherwise the checks after Dispose
    // would pass without any reset.
    coin.transform().setLocalScale(glm::vec3(0.3f));
    coin.transform().setEulerAngles({0, 90, 0});
    coin.Dispose();
    EXPECT_FALSE(coin.gameObject().activeSelf());
    EXPECT_EQ(coin.pool(), nullptr);
    EXPECT_EQ(coin.transform().position(), glm::vec3(0.0f));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    EXPECT_EQ(coin.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(coin.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(pool().numInactive(), 2);

    // A second dispose is harmless: the coin is no longer out of the pool.
    coin.Dispose();
    EXPECT_EQ(pool().numInactive(), 2);
}

// The first two calls use up the initial coins. The third makes exactly one more, which continues
// the numbering at 003 and brings the total to 3.
TEST_F(EffectCoinTest, MoreFlightsThanThePoolHoldsGrowIt) {
    factory().Create({0, 0, 0});
    factory().Create({0, 0, 0});
    EffectCoin& third = factory().Create({0, 0, 0});
    EXPECT_EQ(third.name(), "EffectCoin003");
    EXPECT_EQ(pool().numTotal(), 3);
}

// The constructor itself throws, so a bad size is refused before anything is bound.
TEST(EffectCoinInstaller, ANegativeInitialSizeIsRejected) {
    EXPECT_THROW(EffectCoinInstaller(nullptr, engine::Prefab{}, -1), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace clackway
