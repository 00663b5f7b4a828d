// Emitting through subjects, properties and the common operators must not allocate.
#include <gtest/gtest.h>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "tests/support/AllocationCounter.h"

// Sends 100 values through both chains, so an operator that allocated per value would show in the
// count.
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
    // Only a negative value ends this chain, and the loop sends 1 to 100, so it stays connected
    // throughout.
    auto b = property.Skip(1).TakeUntil(subject.Where([](int v) { return v < 0; })).Subscribe([&](const int& v) {
        sum += v;
    });
    // Created after both chains are subscribed, so whatever building and connecting them allocates
    // comes before it.
    test_support::AllocationCounter counter;
    for (int i = 1; i <= 100; ++i) {
        subject.OnNext(i);
        property.setValue(i);
    }
    EXPECT_EQ(counter.count(), 0);
    // Shows that values really arrived; a silent chain would pass the count check too.
    EXPECT_GT(sum, 0);
}
