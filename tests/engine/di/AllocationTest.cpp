// Pools and signal delivery sit on per-frame paths: once warmed they must not touch the heap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/di/MemoryPool.h"
#include "engine/di/SignalBus.h"
#include "tests/support/AllocationCounter.h"

namespace engine::di {
namespace {

using test_support::AllocationCounter;

// Guards the zero counts expected below, which would mean nothing if the counter missed
// allocations.
TEST(AllocationTest, CounterSeesHeapAllocations) {
    AllocationCounter counter;
    std::vector<int> grown;
    grown.resize(100);
    EXPECT_GE(counter.count(), 1);
}

struct Piece {
    float x = 0;
};

class PiecePool : public MemoryPool<Piece, float> {
protected:
    void OnSpawned(Piece& piece, float x) override { piece.x = x; }
};

TEST(AllocationTest, WarmedPoolSpawnsAndDespawnsWithoutAllocating) {
    PiecePool pool;
    // Warming has to cover the peak of 64 live items, otherwise a spawn inside the counted block
    // would have to create one.
    pool.ExpandBy(64);
    Piece* items[64];
    int made = 0;
    {
        AllocationCounter counter;
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 64; ++i) items[i] = &pool.Spawn(static_cast<float>(i));
            for (int i = 63; i >= 0; --i) pool.Despawn(*items[i]);
        }
        // The count is copied out before the counter goes away, so the assertion itself runs
        // outside the counted block.
        made = counter.count();
    }
    EXPECT_EQ(made, 0);
}

struct Tick {
    int frame;
};

TEST(AllocationTest, FiringAllocatesNothing) {
    SignalBus bus;
    bus.DeclareSignal<Tick>();
    int sum = 0;
    // Both the direct handler and the stream observer are attached before counting starts, since
    // subscribing may allocate.
    auto handler = bus.Subscribe<Tick>([&sum](const Tick& t) { sum += t.frame; });
    auto stream = bus.GetStream<Tick>().Subscribe([&sum](const Tick& t) { sum += t.frame; });
    int made = 0;
    {
        AllocationCounter counter;
        for (int frame = 0; frame < 100; ++frame) bus.Fire(Tick{frame});
        made = counter.count();
    }
    EXPECT_EQ(made, 0);
    // Frames 0 to 99 sum to 4950, and each of the two listeners adds every frame.
    EXPECT_EQ(sum, 2 * 4950);
}

}  // namespace
}  // namespace engine::di
