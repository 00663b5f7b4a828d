// A steady frame (fixed steps, component hooks, systems, routines resuming on every clock) must not allocate.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Covers the fixed, normal and late hooks and keeps three endless routines waiting, so each steady
// frame resumes routines as well as calling components.
struct Spinner : engine::Component {
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { transform().Rotate(glm::vec3(0, 1, 0), 1.0f); }
    void LateUpdate() override { ++ticks; }
    void Start() override {
        StartRoutine(EveryFrame());
        StartRoutine(EverySecond());
        StartRoutine(EveryEndOfFrame());
    }
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
    // Alternates between the scaled and the real-time clock. At 1/60 s per frame each wait lasts
    // about six frames, so both are renewed many times within the 120 measured frames.
    engine::Routine EverySecond() {
        for (;;) {
            co_await engine::WaitForSeconds(0.1f);
            co_await engine::WaitForSecondsRealtime(0.1f);
        }
    }
    engine::Routine EveryEndOfFrame() {
        for (;;) co_await engine::EndOfFrame();
    }
};

// Searches that game code runs every frame.
struct Seeker : engine::Component {
    Spinner* found = nullptr;
    engine::GameObject* tagged = nullptr;
    void Update() override {
        // The parent is used without a check, so this component must sit on an object that has
        // one.
        found = transform().parent()->gameObject().GetComponentInChildren<Spinner>();
        tagged = engine::GameObject::FindWithTag("Player");
    }
};

struct CountingSystem : engine::EngineSystem {
    int steps = 0;
    void OnFixedStep(float) override { ++steps; }
};

TEST(FrameAllocation, SteadyFramesDoNotAllocate) {
    engine::Engine engine;
    auto& system = engine.AddSystem<CountingSystem>();
    auto& root = engine::GameObject::Create("root");
    for (int i = 0; i < 50; ++i) engine::GameObject::Create("piece", &root.transform()).AddComponent<Spinner>();
    auto& seeker = engine::GameObject::Create("seeker", &root.transform()).AddComponent<Seeker>();
    root.transform().GetChild(10).gameObject().setTag("Player");
    // Starting routines and first-time growth of containers may allocate, so these frames have to
    // run before the counter is created.
    engine.StepFrames(3, 1.0f / 60.0f);  // Start runs, routines park on their first waits

    test_support::AllocationCounter counter;
    engine.StepFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(counter.count(), 0);
    // 120 frames at 1/60 s are 2 s, or about 100 fixed steps of 0.02 s. This and the next checks
    // prove that the measured frames did real work: 50 spinners with 3 routines each give 150.
    EXPECT_GT(system.steps, 90);
    EXPECT_EQ(engine.routines().count(), 150u);
    EXPECT_NE(seeker.found, nullptr);
    EXPECT_EQ(seeker.tagged, &root.transform().GetChild(10).gameObject());
}

}  // namespace
