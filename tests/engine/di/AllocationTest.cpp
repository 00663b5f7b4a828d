// Pools and signal delivery sit on per-frame paths: once warmed they must not touch the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/di/MemoryPool.h"
#include "engine/di/SignalBus.h"

// A replacement allocator pairs operator new with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::di {
namespace {

// Counts heap allocations made while it lives.
struct AllocationCounter {
    AllocationCounter() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    int count() const { return allocations; }
};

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
    pool.ExpandBy(64);
    Piece* items[64];
    int made = 0;
    {
        AllocationCounter counter;
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 64; ++i) items[i] = &pool.Spawn(static_cast<float>(i));
            for (int i = 63; i >= 0; --i) pool.Despawn(*items[i]);
        }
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
    auto handler = bus.Subscribe<Tick>([&sum](const Tick& t) { sum += t.frame; });
    auto stream = bus.GetStream<Tick>().Subscribe([&sum](const Tick& t) { sum += t.frame; });
    int made = 0;
    {
        AllocationCounter counter;
        for (int frame = 0; frame < 100; ++frame) bus.Fire(Tick{frame});
        made = counter.count();
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(sum, 2 * 4950);
}

}  // namespace
}  // namespace engine::di
