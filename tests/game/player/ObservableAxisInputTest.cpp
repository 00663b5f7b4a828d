/*
 * Feeds pointer events to ObservableAxisInput and records what its begin, update and end streams
 * emit. The input is polled, so an event set on the pointer shows up when the next frame is
 * stepped. Positions come out in input units, which are pixels divided by the display scale of 2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/player/ObservableAxisInput.h"

using namespace clackway;
using namespace engine::ui;
using Positions = std::vector<glm::vec2>;

namespace {

// Subscribes before the first frame, so nothing emitted is missed. The engine is declared before
// the input and therefore outlives it.
class AxisInput : public ::testing::Test {
protected:
    AxisInput() {
        input = std::make_unique<ObservableAxisInput>();  // before anything has set up the UI
        Screen::SetResolution(1000, 2000);
        Screen::SetScale(2.0f);
        subs.push_back(input->BeginAsObservable().Subscribe([this](const glm::vec2& p) { begins.push_back(p); }));
        subs.push_back(input->UpdateAsObservable().Subscribe([this](const glm::vec2& p) { updates.push_back(p); }));
        subs.push_back(input->EndAsObservable().Subscribe([this](const glm::vec2& p) { ends.push_back(p); }));
        Frame();
    }
    PointerSource& pointer() { return UiSystem::Current()->pointer(); }
    void Frame() { engine.Step(0.02f); }

    engine::Engine engine;
    std::unique_ptr<ObservableAxisInput> input;
    std::vector<engine::rx::Subscription> subs;
    Positions begins, updates, ends;
};

}  // namespace

TEST_F(AxisInput, PollsThePrimaryPointerPerGesture) {
    pointer().Down({-10, 100});  // held outside the screen: no gesture yet
    Frame();
    EXPECT_TRUE(begins.empty());
    // The pointer is already held when it enters the screen, and the gesture begins there, at
    // (100, 100) / 2 = (50, 50). The second frame brings no movement and so no update.
    pointer().Move({100, 100});
    Frame();
    Frame();
    pointer().Move({300, 100});
    Frame();
    pointer().Move({1200, 100});  // updates make no inside-screen test
    Frame();
    // The release position is reported only as the end, (200, 50), and never as an update.
    pointer().Up({400, 100});
    Frame();
    Frame();
    EXPECT_EQ(begins, (Positions{{50, 50}}));
    EXPECT_EQ(updates, (Positions{{150, 50}, {600, 50}}));
    EXPECT_EQ(ends, (Positions{{200, 50}}));
    EXPECT_EQ(ObservableAxisInput::mousePosition(), glm::vec2(200, 50));

    pointer().Down({100, 100});
    Frame();
    pointer().Pause(true);
    Frame();
    EXPECT_EQ(ends, (Positions{{200, 50}, {50, 50}}));
    EXPECT_EQ(begins.size(), 3u);  // still held inside the screen: the next gesture begins at once

    // The third gesture is still open at this point. Disposing emits no end for it, and the
    // presses that follow go unheard.
    input->Dispose();
    pointer().Up({100, 100});
    Frame();
    pointer().Down({100, 100});
    Frame();
    EXPECT_EQ(begins.size(), 3u);
    EXPECT_EQ(ends.size(), 2u);
}
