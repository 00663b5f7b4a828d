/*
 * Checks how a memory pool hands out, takes back and creates items. A recording subclass logs the
 * hooks, while the counts show where items are: active plus inactive equals the total after each
 * step. Items can come from a default constructor, a container or a method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/MemoryPool.h"

namespace engine::di {
namespace {

struct Bullet {
    int speed = 0;
    bool reset = false;
};

// Records the hooks in the order they ran.
class BulletPool : public MemoryPool<Bullet, int> {
public:
    std::vector<std::string> calls;

protected:
    void OnCreated(Bullet&) override { calls.push_back("created"); }
    // Spawn's extra argument arrives here, so a reused bullet gets its new speed and loses the
    // reset mark left by OnDespawned.
    void OnSpawned(Bullet& b, int speed) override {
        b.speed = speed;
        b.reset = false;
        calls.push_back("spawned " + std::to_string(speed));
    }
    void OnDespawned(Bullet& b) override {
        b.reset = true;
        calls.push_back("despawned");
    }
};

TEST(MemoryPoolTest, ReusesDespawnedItemsAndRunsHooks) {
    BulletPool pool;
    Bullet& first = pool.Spawn(3);
    EXPECT_EQ(first.speed, 3);
    pool.Despawn(first);
    EXPECT_TRUE(first.reset);
    Bullet& again = pool.Spawn(5);
    // The same address comes back, and the log below has one "created" for two spawns, so the item
    // was reused.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.speed, 5);
    EXPECT_EQ(pool.calls, (std::vector<std::string>{"created", "spawned 3", "despawned", "spawned 5"}));
}

TEST(MemoryPoolTest, CountsFollowSpawnDespawnAndExpand) {
    // One row per action, with the counts expected after it. The rows build on each other: the
    // fourth spawn finds nothing inactive, so the total grows from 3 to 4.
    struct Step {
        const char* action;
        int active, inactive, total;
    };
    const Step steps[] = {
        {"expand 3", 0, 3, 3}, {"spawn", 1, 2, 3},   {"spawn", 2, 1, 3},    {"spawn", 3, 0, 3},
        {"spawn", 4, 0, 4},    {"despawn", 3, 1, 4}, {"expand 2", 3, 3, 6},
    };
    BulletPool pool;
    std::vector<Bullet*> out;
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action == "spawn") out.push_back(&pool.Spawn(1));
        if (action == "despawn") {
            pool.Despawn(*out.back());
            out.pop_back();
        }
        // The prefix is seven characters long, so substr(7) leaves the number: "expand 2" gives 2.
        if (action.rfind("expand ", 0) == 0) pool.ExpandBy(std::stoi(action.substr(7)));
        SCOPED_TRACE(action);
        EXPECT_EQ(pool.numActive(), step.active);
        EXPECT_EQ(pool.numInactive(), step.inactive);
        EXPECT_EQ(pool.numTotal(), step.total);
    }
    EXPECT_THROW(pool.ExpandBy(-1), ArgumentOutOfRangeError);
}

TEST(MemoryPoolTest, DespawningTwiceOrAForeignItemIsAnError) {
    BulletPool pool;
    Bullet& item = pool.Spawn(1);
    pool.Despawn(item);
    EXPECT_THROW(pool.Despawn(item), InvalidOperationError);
    Bullet foreign;
    // An item the pool didn't make is refused too, and neither failed call changes the inactive
    // count.
    EXPECT_THROW(pool.Despawn(foreign), InvalidOperationError);
    EXPECT_EQ(pool.numInactive(), 1);
}

TEST(MemoryPoolTest, WarmedPoolHandsOutEveryItemBeforeMakingMore) {
    BulletPool pool;
    pool.ExpandBy(8);
    // Drops what warming logged, so a later "created" could come only from a spawn.
    pool.calls.clear();
    std::vector<Bullet*> items;
    // Three rounds of eight spawns make 24 requests served by the same 8 items.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 8; ++i) items.push_back(&pool.Spawn(i));
        for (Bullet* b : items) pool.Despawn(*b);
        items.clear();
    }
    EXPECT_EQ(pool.numTotal(), 8);
    EXPECT_EQ(std::count(pool.calls.begin(), pool.calls.end(), "created"), 0);
}

TEST(MemoryPoolTest, ItemsComeFromTheContainerOrAMethod) {
    struct Needs {
        explicit Needs(Container& c) : counter(c.Resolve<int>()) {}
        int& counter;
    };
    int value = 7;
    Container c;
    c.BindInstance(value);
    MemoryPool<Needs> fromContainer(c);
    // Comparing addresses proves the item refers to the bound int itself and not to a copy.
    EXPECT_EQ(&fromContainer.Spawn().counter, &value);

    int made = 0;
    MemoryPool<Bullet> fromMethod([&made] {
        ++made;
        return std::make_unique<Bullet>();
    });
    fromMethod.ExpandBy(2);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace engine::di
