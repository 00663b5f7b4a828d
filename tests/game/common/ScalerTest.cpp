/*
 * Checks that the component writes its one scale value to all three axes on each step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/common/Scaler.h"

namespace clackway {
namespace {

TEST(ScalerTest, SetsTheUniformLocalScaleEveryFrame) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Badge");
    auto& scaler = object.AddComponent<Scaler>();
    scaler.setScale(2.5f);
    engine.Step(0.02f);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2.5f));
    // An uneven scale set from outside must be overwritten, which a component writing only once
    // would not do.
    object.transform().setLocalScale({1, 3, 1});
    engine.Step(0.02f);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2.5f));
}

}  // namespace
}  // namespace clackway
