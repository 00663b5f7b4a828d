/*
 * Tests pools and factories that clone a prefab into the scene and hand out one component of each
 * clone. A clone is injected from the container, kept inactive while pooled, and activated on
 * spawn. Coin records what it could see in its lifecycle callbacks, CoinPool counts creations, and
 * the fixture lists the clones in the scene, so order of calls and reuse can be checked from
 * outside.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ComponentMemoryPool.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabFactory.h"

namespace engine::di {
namespace {

struct Wallet {
    int coins = 0;
};

class Coin : public Component, public Injectable {
public:
    void Inject(Container& c) override { wallet = &c.Resolve<Wallet>(); }
    // Stores whether injection had already happened, as the final state alone could not show the
    // order.
    void Awake() override { awakeSawWallet = wallet != nullptr; }
    // Runs on each activation, so it captures the pose the coin had at the moment it was switched
    // on.
    void OnEnable() override { enabledAt = transform().position(); }
    Wallet* wallet = nullptr;
    bool awakeSawWallet = false;
    glm::vec3 enabledAt{0.0f};
    int value = 0;
};

class CoinPool : public ComponentMemoryPool<Coin, int> {
public:
    using ComponentMemoryPool::ComponentMemoryPool;
    int created = 0;

protected:
    // Runs once per new clone, while OnSpawned runs for each spawn, so a reused coin raises no
    // count here.
    void OnCreated(Coin&) override { ++created; }
    void OnSpawned(Coin& coin, int value) override { coin.value = value; }
};

class ComponentMemoryPoolTest : public ::testing::Test {
protected:
    // The container refers to the fixture's own wallet, which is declared before it and therefore
    // outlives it.
    ComponentMemoryPoolTest() { container.BindInstance(wallet); }

    std::vector<GameObject*> Clones() {
        std::vector<GameObject*> out;
        // Looks at scene roots alone, so clones placed under a parent are not listed; those marked
        // destroyed but not yet removed are skipped.
        for (GameObject* root : engine.sceneManager().activeScene().rootObjects())
            if (root->name() == "Coin(Clone)" && !root->isDestroyed()) out.push_back(root);
        return out;
    }

    Engine engine;
    Wallet wallet;
    Container container;
    Prefab prefab{"Coin", [](GameObject& root) { root.AddComponent<Coin>(); }};
};

TEST_F(ComponentMemoryPoolTest, PrewarmedItemsAreInjectedInactiveAndReused) {
    CoinPool pool(container, prefab);
    pool.ExpandBy(2);
    ASSERT_EQ(Clones().size(), 2u);
    for (GameObject* clone : Clones()) EXPECT_FALSE(clone->activeSelf());

    Coin& coin = pool.Spawn(5);
    EXPECT_TRUE(coin.gameObject().activeSelf());
    EXPECT_EQ(coin.value, 5);
    EXPECT_EQ(coin.wallet, &wallet);
    EXPECT_TRUE(coin.awakeSawWallet) << "injection comes before Awake";

    pool.Despawn(coin);
    EXPECT_FALSE(coin.gameObject().activeSelf());
    // The coin just returned is handed out again although another one is idle.
    EXPECT_EQ(&pool.Spawn(1), &coin);
    EXPECT_EQ(pool.created, 2);
    EXPECT_EQ(Clones().size(), 2u) << "the prefab is instantiated once per item";
    // One clone is live again at this point, and the first root is the one still idle.
    EXPECT_THROW(pool.Despawn(*Clones()[0]->GetComponent<Coin>()), InvalidOperationError)
        << "an inactive (pooled) item cannot be despawned again";
}

TEST_F(ComponentMemoryPoolTest, ItemDestroyedOutsideThePoolIsReplaced) {
    CoinPool pool(container, prefab);
    pool.ExpandBy(1);
    Destroy(*Clones()[0]);
    // Completes the destruction before the spawn, so the pool is left with an entry whose object
    // is gone.
    engine.FlushDestroyed();
    Coin& coin = pool.Spawn(2);
    EXPECT_TRUE(coin.gameObject().activeSelf());
    // The lost coin no longer counts towards the total, while the creation counter includes both
    // it and its replacement.
    EXPECT_EQ(pool.numTotal(), 1);
    EXPECT_EQ(pool.created, 2);
}

TEST_F(ComponentMemoryPoolTest, PoolDestroysItsCopiesAndRejectsAPrefabWithoutTheComponent) {
    {
        CoinPool pool(container, prefab);
        pool.ExpandBy(3);
        // One coin is live and two are idle when the pool ends; the spawned one is destroyed with
        // it too.
        pool.Spawn(1);
    }
    engine.FlushDestroyed();
    EXPECT_TRUE(Clones().empty());

    // Building the pool succeeds; the absent Coin is noticed when the first clone is made.
    CoinPool wrong(container, Prefab{"Empty", [](GameObject&) {}});
    EXPECT_THROW(wrong.ExpandBy(1), InvalidOperationError);
}

TEST_F(ComponentMemoryPoolTest, PrefabFactoryMakesInjectedCopies) {
    PrefabFactory<Coin> factory(container, prefab);
    Coin& a = factory.Create();
    Coin& b = factory.Create();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.wallet, &wallet);
    EXPECT_EQ(Clones().size(), 2u);
}

TEST_F(ComponentMemoryPoolTest, SpawnAtPlacesTheCopyBeforeItWakes) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    CoinPool pool(container, prefab, &parent.transform());
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    Coin& world = pool.SpawnAt({1.0f, 2.0f, 3.0f}, turned, 5);
    // SpawnAt takes a world position, so the parent's offset of 10 is not added.
    EXPECT_FLOAT_EQ(world.enabledAt.x, 1.0f);
    EXPECT_FLOAT_EQ(world.enabledAt.z, 3.0f);
    EXPECT_EQ(world.value, 5);

    Coin& local = pool.SpawnLocalAt({1.0f, 0.0f, 0.0f}, turned, 1);
    // The local x of 1 under a parent at 10 gives 11, already in place when OnEnable ran.
    EXPECT_FLOAT_EQ(local.enabledAt.x, 11.0f);
    EXPECT_FLOAT_EQ(local.transform().localPosition().x, 1.0f);

    // A plain spawn after a posed one keeps the pose the copy had.
    pool.Despawn(world);
    Coin& plain = pool.Spawn(2);
    EXPECT_FLOAT_EQ(plain.enabledAt.x, 1.0f);
}

}  // namespace
}  // namespace engine::di
