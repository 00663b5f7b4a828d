/*
 * Steps a spinning object by fixed frames and compares its rotation with one computed by hand,
 * while running, while disabled and after being enabled again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/common/Rotate.h"

namespace clackway {
namespace {

TEST(RotateTest, TurnsAboutItsLocalAxisOnRealTimeAndStopsWhileDisabled) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Spinner");
    object.transform().setRotation(engine::math::Euler(90, 0, 0));  // local z now points down
    auto& rotate = object.AddComponent<Rotate>();
    EXPECT_EQ(rotate.vec(), glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(rotate.speed(), -100.0f);
    rotate.setSpeed(90.0f);
    // With the time scale at zero, a component driven by scaled time would not turn at all.
    engine::Time::setTimeScale(0.0f);  // real time drives it

    const glm::quat start = object.transform().rotation();
    engine.StepFrames(10, 0.05f);
    // Half a second at 90 degrees per second about the local z axis.
    const glm::quat expected = start * engine::math::AngleAxis(45.0f, {0, 0, 1});
    EXPECT_NEAR(engine::math::Angle(object.transform().rotation(), expected), 0.0f, 0.05f);

    rotate.setEnabled(false);
    const glm::quat held = object.transform().rotation();
    engine.StepFrames(5, 0.05f);
    EXPECT_NEAR(engine::math::Angle(object.transform().rotation(), held), 0.0f, 1e-3f);
    rotate.setEnabled(true);
    engine.StepFrames(2, 0.05f);
    // Two frames of 0.05 s at 90 degrees per second make 9 degrees from the held pose, so the five
    // disabled frames are not caught up.
    EXPECT_NEAR(engine::math::Angle(object.transform().rotation(), held), 9.0f, 0.05f);
}

}  // namespace
}  // namespace clackway
