/*
 * Checks that a back key press becomes visible only in the step after it, and that quitting just
 * records a request. Both classes keep static state, so each test resets it before its first
 * check.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace engine {
namespace {

TEST(Input, BackKeyReadsDownDuringTheNextFrameOnly) {
    Engine engine;
    Input::Reset();
    engine.Step(0.02f);
    EXPECT_FALSE(Input::GetBackKeyDown());
    Input::PressBackKey();
    EXPECT_FALSE(Input::GetBackKeyDown());
    engine.Step(0.02f);
    EXPECT_TRUE(Input::GetBackKeyDown());
    engine.Step(0.02f);
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST(Application, QuitIsARequestThatResetClears) {
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // A negative count is clamped, so -3 reads back as 0.
    Application::setVSyncCount(-3);
    EXPECT_EQ(Application::vSyncCount(), 0);
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
}  // namespace engine
