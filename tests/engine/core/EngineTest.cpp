/*
 * Drives an Engine by hand with Step and StepFrames and checks phase order, fixed-step counts,
 * clocks, error handling and the choice of current engine. Recorder and RecordingSystem report
 * each hook through Note into the vector that journal points to, so the order of a frame can be
 * compared as a list of strings. The EngineTest fixture sets journal before a test and clears it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Waits.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Null outside a running test, in which case Note drops the entry. Hooks that run while the
// fixture's engine shuts down are therefore not recorded.
std::vector<std::string>* journal = nullptr;
void Note(std::string s) {
    if (journal) journal->push_back(std::move(s));
}

struct RecordingSystem : engine::EngineSystem {
    // Adding 0.5 before the cast rounds to whole milliseconds: 0.02 gives 20.5 and then 20, even
    // if the float product falls slightly under 20.
    void OnFixedStep(float dt) override { Note("system.fixed:" + std::to_string(static_cast<int>(dt * 1000 + 0.5f))); }
    void OnInput() override { Note("system.input"); }
    void OnUpdate() override { Note("system.update"); }
    void OnLateUpdate() override { Note("system.late"); }
    void OnRender() override { Note("system.render"); }
    void OnEndOfFrame() override { Note("system.end"); }
};

struct Recorder : Component {
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override {
        Note("start");
        StartRoutine(Run());
    }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // Loops for as long as the component lives and waits on two points of the frame in turn, so
    // one pass shows where each kind of wait resumes relative to the component and system hooks.
    engine::Routine Run() {
        for (;;) {
            co_await engine::NextFrame();
            Note("routine.frame");
            co_await engine::EndOfFrame();
            Note("routine.end");
        }
    }
};

// Members are destroyed in reverse order, so the engine goes before the log.
struct EngineTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
};

TEST_F(EngineTest, FrameRunsPhasesInOrder) {
    engine.AddSystem<RecordingSystem>();
    auto& go = GameObject::Create("probe");
    auto& recorder = go.AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
    log.clear();

    engine.Step(0.02f);  // start, routine begins and waits a frame
    engine.Step(0.02f);
    const std::vector<std::string> second{"system.fixed:20", "fixed",         "system.input", "update",
                                          "system.update",   "routine.frame", "late",         "system.late",
                                          "system.render",   "routine.end",   "system.end"};
    ASSERT_GE(log.size(), second.size());
    // Only the tail is compared, because the log also holds the first frame, whose entries differ:
    // it has the start call and the routine's first wait.
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(second.size()), log.end()), second);
    EXPECT_EQ(log.front(), "start");

    log.clear();
    engine::Destroy(recorder);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    ASSERT_GE(log.size(), 2u);
    // The two hooks come last in the log, after the system's end-of-frame entry, which places the
    // actual destruction at the very end of the frame.
    EXPECT_EQ(log[log.size() - 2], "disable");
    EXPECT_EQ(log.back(), "destroy");
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside a fixed step deltaTime must report the fixed 0.02, whatever the frame length
            // or time scale of the case.
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
        }
    };
    auto& counter = GameObject::Create("c").AddComponent<Counter>();
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int expectedSteps;
    };
    // Expected steps are frames * frame length * scale / 0.02, unless the cap applies. For
    // example, 60 frames of 1/60 s make 1 s and so 50 steps, while three 1 s stalls give 3 * 8 =
    // 24 instead of 150.
    const Case cases[] = {
        {1.0f, 0.02f, 50, 50},         // one step per frame
        {1.0f, 1.0f / 60.0f, 60, 50},  // steps follow time, not frames
        {0.5f, 0.02f, 50, 25},         // half speed, half the steps
        {0.0f, 0.02f, 50, 0},          // paused: no fixed step at all
        {1.0f, 1.0f, 3, 24},           // stalls are capped at 8 steps per frame
    };
    for (const Case& c : cases) {
        engine.setTimeScale(c.timeScale);
        engine.Step(0.0f);
        // Reset after the zero-length frame, so that steps run by that frame are not counted
        // towards the case.
        counter.fixed = 0;
        engine.StepFrames(c.frames, c.frame);
        // Time left over between steps and float rounding can move one step across the edge of the
        // run, hence the tolerance of 1. The first case and the paused one are held to the exact
        // count below.
        EXPECT_NEAR(counter.fixed, c.expectedSteps, 1) << "scale " << c.timeScale << " frame " << c.frame;
        if (&c == &cases[0] || c.timeScale == 0.0f) {
            EXPECT_EQ(counter.fixed, c.expectedSteps);
        }
    }
}

TEST_F(EngineTest, TimeReportsScaledAndUnscaledClocks) {
    engine.setTimeScale(0.5f);
    // Ten frames of 0.1 s add up to 1.0 s unscaled and 0.5 s at half speed. The fixed step length
    // stays at 0.02, since scaling changes how often steps run, not how long they are.
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 10);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine::Time::time(), 0.5f, 1e-5f);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_THROW(engine::Time::setTimeScale(-1.0f), engine::ArgumentOutOfRangeError);
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct After : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    engine::Log::SetConsoleEnabled(false);
    // The capture still receives messages while console output is switched off.
    engine::LogCapture capture;
    GameObject::Create("a").AddComponent<Thrower>();
    // Added after the throwing component, so an exception that ended the walk would leave its
    // counter at 0.
    auto& after = GameObject::Create("b").AddComponent<After>();
    engine.Step(0.02f);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(after.updates, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Update on 'a' failed: boom"));
}

TEST_F(EngineTest, CurrentIsTheNewestLiveEngine) {
    EXPECT_EQ(Engine::Current(), &engine);
    {
        // While inner lives, static calls such as GameObject::Create would work on it; its
        // destruction must hand that role back to the outer engine.
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
    }
    EXPECT_EQ(Engine::Current(), &engine);
}

}  // namespace
