/*
 * Exercises coroutine routines by stepping an engine by hand, so that each result can be tied to
 * an exact frame. A test starts a routine on a component; the body runs at once up to its first
 * real wait, and later steps resume it. The tests cover the clocks behind the waits, nesting, the
 * ways a routine ends with or before its owner, awaited streams and failures. Routines write to
 * locals of the test by reference, so they must not be resumed once those locals are gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "engine/rx/Subject.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Routine;

// A component that runs whatever routine the test gives it.
struct Runner : engine::Component {
    // Keeps the callable alive while its routine is suspended. A coroutine lambda's captures live
    // in the closure object, not in the coroutine frame, so destroying the closure early would
    // leave the frame with dangling captures. Another Run replaces it, so the earlier routine must
    // have ended or been stopped by then.
    std::function<Routine(Runner&)> body;
    engine::RoutineHandle Run(std::function<Routine(Runner&)> make) {
        body = std::move(make);
        return StartRoutine(body(*this));
    }
};

// Members initialise in declaration order, so the engine exists by the time the runner's object is
// created. runner is a plain reference: a test that destroys the object must not use it
// afterwards.
struct RoutineTest : ::testing::Test {
    Engine engine;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();

    // Frames stepped (0.1 s each) until the flag is set; -1 if it never is within the limit.
    int FramesUntil(const bool& flag, int limit = 100) {
        // The flag is read after each step, so 1 means it was set during the first one. A flag
        // that was set before the call would also give 1, which is why the clock test checks done
        // beforehand.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(0.1f);
            if (flag) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, EachWaitUsesItsOwnClock) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<Routine(bool&)> make;
        int frames;  // of 0.1 s
    };
    // Scaled time grows by 0.1 s times the scale per step: one second takes 10 steps at scale 1,
    // 20 at 0.5, and is never reached at 0. The realtime wait ignores the scale. The lambdas
    // capture nothing and get the flag as a parameter, which the coroutine frame keeps.
    const Case cases[] = {
        {"seconds", 1.0f,
         [](bool& d) -> Routine {
             co_await engine::WaitForSeconds(1.0f);
             d = true;
         },
         10},
        {"seconds at half speed", 0.5f,
         [](bool& d) -> Routine {
             co_await engine::WaitForSeconds(1.0f);
             d = true;
         },
         20},
        {"seconds when paused", 0.0f,
         [](bool& d) -> Routine {
             co_await engine::WaitForSeconds(1.0f);
             d = true;
         },
         -1},
        {"realtime when paused", 0.0f,
         [](bool& d) -> Routine {
             co_await engine::WaitForSecondsRealtime(1.0f);
             d = true;
         },
         10},
        {"next frame", 1.0f,
         [](bool& d) -> Routine {
             co_await engine::NextFrame();
             d = true;
         },
         1},
        {"zero seconds is a frame", 1.0f,
         [](bool& d) -> Routine {
             co_await engine::WaitForSeconds(0.0f);
             d = true;
         },
         1},
    };
    for (const Case& c : cases) {
        engine.setTimeScale(c.timeScale);
        bool done = false;
        auto make = c.make;
        runner.Run([&done, make](Runner&) { return make(done); });
        EXPECT_FALSE(done) << c.name;
        EXPECT_EQ(FramesUntil(done, 40), c.frames) << c.name;
        // The paused case is still waiting after its 40 steps, and its frame refers to done, which
        // dies at the end of this round. Stopping it also makes it fine for the next Run to
        // replace body.
        runner.StopAllRoutines();
    }
}

TEST_F(RoutineTest, WaitUntilWhileAndEndOfFrame) {
    int counter = 0;
    std::vector<std::string> trace;
    runner.Run([&](Runner&) -> Routine {
        co_await engine::WaitUntil([&] { return counter >= 3; });
        trace.push_back("until:" + std::to_string(counter));
        co_await engine::WaitWhile([&] { return counter < 5; });
        trace.push_back("while:" + std::to_string(counter));
        co_await engine::EndOfFrame();
        trace.push_back("end");
    });
    for (int i = 0; i < 6; ++i) {
        // Raised before the step, so the conditions see 3 in the third frame and 5 in the fifth,
        // and the trace records exactly those values.
        ++counter;
        engine.Step(0.1f);
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"until:3", "while:5", "end"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndReturnValues) {
    std::vector<std::string> trace;
    // n is a parameter and so is kept in the coroutine frame across the wait: 21 goes in and 42
    // comes back.
    auto child = [&trace](int n) -> engine::RoutineOf<int> {
        trace.push_back("child");
        co_await engine::NextFrame();
        co_return n * 2;
    };
    bool done = false;
    runner.Run([&](Runner&) -> Routine {
        trace.push_back("parent");
        const int v = co_await child(21);
        trace.push_back("got " + std::to_string(v));
        co_await Routine{};  // an empty routine finishes at once
        done = true;
    });
    // No step has run yet. Parent and child both ran inside Run, up to the child's NextFrame.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child"}));
    // The child's return, the parent's resumption and the empty routine all fit into a single
    // frame; awaiting a child costs no extra one.
    EXPECT_EQ(FramesUntil(done), 1);
    EXPECT_EQ(trace.back(), "got 42");
}

TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    bool resumed = false;
    bool cleaned = false;
    // Its destructor runs when the coroutine frame holding it is destroyed, which makes cleanup
    // visible even for a routine that did not get past its wait.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    auto& other = GameObject::Create("other").AddComponent<Runner>();
    other.Run([&](Runner&) -> Routine {
        Guard g{&cleaned};
        co_await engine::WaitForSeconds(0.5f);
        resumed = true;
    });
    engine.Step(0.1f);
    engine::Destroy(other.gameObject());
    engine.Step(0.1f);
    EXPECT_TRUE(cleaned) << "the frame and its locals are destroyed with the owner";
    // Ten more steps add a full second, well past the 0.5 s wait, so a routine that had survived
    // would have resumed by now.
    engine.StepFrames(10, 0.1f);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndStopRoutineEndRoutines) {
    int ticks = 0;
    auto ticker = [&ticks](Runner&) -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    };
    auto handle = runner.Run(ticker);
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(engine.routines().IsRunning(handle));
    runner.StopRoutine(handle);
    // Checked before another step: stopping takes effect at once, not in the next frame.
    EXPECT_FALSE(engine.routines().IsRunning(handle));
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(ticks, 3);

    // This run is stopped before a step can reach it, so ticks stays at 3. Reactivating the object
    // does not bring the routine back.
    runner.Run(ticker);
    runner.gameObject().SetActive(false);
    runner.gameObject().SetActive(true);
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(ticks, 3) << "deactivating the object stops its routines";

    // Starting a routine on an inactive object is refused with an invalid handle and a log line.
    // The console is switched off to keep that expected line out of the test output, while the
    // capture still receives it.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture capture;
    runner.gameObject().SetActive(false);
    EXPECT_FALSE(runner.Run(ticker).valid());
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnerAndStopItself) {
    bool after = false;
    engine::Weak<Runner> weak = &runner;
    runner.Run([&after](Runner& self) -> Routine {
        co_await engine::NextFrame();
        // Both calls hit the routine that is executing right now. Its frame cannot be freed
        // underneath it, so the stop takes hold at the next co_await.
        engine::Destroy(self.gameObject());
        self.StopAllRoutines();
        after = true;  // runs on until the next wait
        co_await engine::NextFrame();
        ADD_FAILURE() << "a stopped routine never resumes";
    });
    engine.StepFrames(3, 0.1f);
    EXPECT_TRUE(after);
    // The weak reference turns empty once the object is destroyed. runner dangles from then on, so
    // the check goes through weak.
    EXPECT_FALSE(weak);
}

TEST_F(RoutineTest, AwaitTakesTheFirstValueOfAStream) {
    engine::rx::Subject<int> subject;
    std::vector<int> got;
    runner.Run([&](Runner&) -> Routine {
        got.push_back(co_await engine::Await(engine::rx::Observable<int>::Return(7)));  // at once
        got.push_back(co_await engine::Await(subject.AsObservable()));
        got.push_back(co_await engine::Await(subject.AsObservable()));
    });
    EXPECT_EQ(got, (std::vector<int>{7}));
    subject.OnNext(1);
    subject.OnNext(2);  // nobody waits for it: the first await took one value and let go
    EXPECT_EQ(got.size(), 1u) << "resumes in the frame pass, not inside OnNext";
    engine.Step(0.1f);
    EXPECT_EQ(got, (std::vector<int>{7, 1}));
    subject.OnNext(3);
    engine.Step(0.1f);
    EXPECT_EQ(got, (std::vector<int>{7, 1, 3}));
    // The last await has dropped its subscription too, so no observer is left behind on the
    // subject.
    EXPECT_FALSE(subject.hasObservers());
}

TEST_F(RoutineTest, FailuresAreLoggedAndSurfaceInTheAwaitingRoutine) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture capture;
    std::string caught;
    runner.Run([&caught](Runner&) -> Routine {
        // Empty completes without a value, so Await has nothing to return and throws inside the
        // routine, where an ordinary catch handles it.
        try {
            co_await engine::Await(engine::rx::Observable<int>::Empty());
        } catch (const engine::InvalidOperationError& e) {
            caught = e.what();
        }
        co_await engine::NextFrame();
        // Nothing in the routine catches this one. It comes out of Step as a log entry naming the
        // owner, not as an exception, and the routine is dropped.
        throw std::runtime_error("late failure");
    });
    engine.Step(0.1f);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(caught.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "a routine of 'runner' failed: late failure"));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ACoroutineLambdaStartedDirectlyKeepsItsCapturesAsLongAsTheRoutine) {
    std::vector<std::string> seen;
    {
        std::string word = "kept";
        // The closure is a temporary that ends with this statement, and word goes out of scope
        // right after. StartRoutine must therefore keep the closure itself until the routine ends;
        // Runner's body plays no part here.
        runner.StartRoutine([word, &seen]() -> Routine {
            co_await engine::NextFrame();
            seen.push_back(word);
        });
    }
    engine.Step(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, AnAwaitedStreamThatDeliversLateInTheFrameResumesInThatFrame) {
    engine.sceneManager().RegisterScene("Extra", [](engine::Scene&) {});
    // Emits at every end of frame, after the end-of-frame routines have run.
    engine::rx::Subject<engine::rx::Unit> late;
    engine.AddEndOfFrameHook([&late] { late.OnNext(engine::rx::Unit{}); });
    struct Case {
        const char* name;
        std::function<engine::rx::Observable<engine::rx::Unit>()> source;
    };
    const Case cases[] = {
        {"end-of-frame emission", [&late] { return late.AsObservable(); }},
        {"scene load", [this] { return engine.sceneManager().LoadScene("Extra", engine::LoadSceneMode::Additive); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = c.source();
        std::int64_t resumedAt = -1;
        runner.Run([source, &resumedAt](Runner&) -> Routine {
            co_await engine::Await(source);
            resumedAt = Engine::Current()->clock().frameCount;
        });
        // frameCount goes up by one during Step, so the value read inside the routine has to be
        // the present one plus one. If the resume slipped to the following frame, resumedAt would
        // still be -1.
        const std::int64_t frame = engine.clock().frameCount + 1;
        engine.Step(0.1f);
        EXPECT_EQ(resumedAt, frame);
    }
}

}  // namespace
