// Emitting through subjects, properties and the common operators must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace {
std::atomic<long> gAllocations{0};
}

// The replacement pair below is matched; GCC cannot see that across the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(RxAllocation, EmissionDoesNotAllocate) {
    engine::rx::Subject<int> subject;
    engine::rx::ReactiveProperty<int> property(0);
    long sum = 0;
    auto a = subject.Where([](int v) { return v > 0; })
                 .Select([](int v) { return v * 2; })
                 .Scan(0L, [](long acc, int v) { return acc + v; })
                 .DistinctUntilChanged()
                 .Pairwise()
                 .Subscribe([&](const engine::rx::Pair<long>& p) { sum += p.current; });
    auto b = property.Skip(1).TakeUntil(subject.Where([](int v) { return v < 0; })).Subscribe([&](const int& v) {
        sum += v;
    });
    const long before = gAllocations.load();
    for (int i = 1; i <= 100; ++i) {
        subject.OnNext(i);
        property.setValue(i);
    }
    EXPECT_EQ(gAllocations.load(), before);
    EXPECT_GT(sum, 0);
}
