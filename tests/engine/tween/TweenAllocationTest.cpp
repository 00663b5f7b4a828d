// Advancing tweens (with callbacks, loops and completions) must not allocate once they exist.
#include <gtest/gtest.h>

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"

TEST(TweenAllocation, UpdatingDoesNotAllocate) {
    using namespace engine::tween;
    TweenRunner runner;
    float values[64] = {};
    int completions = 0, updates = 0;
    for (int i = 0; i < 64; ++i) {
        Tween t = To(
            runner, [&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f,
            0.1f * static_cast<float>(1 + i % 7));
        // A third of the tweens loop forever and the rest finish within about 2 s, well inside the
        // 4 s simulated, so looping, delay and completion all happen while allocations are
        // counted.
        t.SetLoops(i % 3 == 0 ? -1 : 2, i % 2 ? LoopType::Yoyo : LoopType::Restart).SetDelay(0.01f * i);
        t.OnComplete([&completions] { ++completions; }).OnUpdate([&updates] { ++updates; });
    }
    // Created after the tweens and their callbacks, whose setup may allocate.
    test_support::AllocationCounter counter;
    for (int frame = 0; frame < 200; ++frame) runner.Update(0.02f, 0.02f);
    EXPECT_EQ(counter.count(), 0);
    // Guards against passing merely because no callback ran.
    EXPECT_GT(completions, 0);
    EXPECT_GT(updates, 0);
}
