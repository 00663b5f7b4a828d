// Advancing tweens (with callbacks, loops and completions) must not allocate once they exist.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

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

TEST(TweenAllocation, UpdatingDoesNotAllocate) {
    using namespace engine::tween;
    TweenRunner runner;
    float values[64] = {};
    int completions = 0, updates = 0;
    for (int i = 0; i < 64; ++i) {
        Tween t = To(
            runner, [&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f,
            0.1f * static_cast<float>(1 + i % 7));
        t.SetLoops(i % 3 == 0 ? -1 : 2, i % 2 ? LoopType::Yoyo : LoopType::Restart).SetDelay(0.01f * i);
        t.OnComplete([&completions] { ++completions; }).OnUpdate([&updates] { ++updates; });
    }
    const long before = gAllocations.load();
    for (int frame = 0; frame < 200; ++frame) runner.Update(0.02f, 0.02f);
    EXPECT_EQ(gAllocations.load(), before);
    EXPECT_GT(completions, 0);
    EXPECT_GT(updates, 0);
}
