/*
 * Checks adding, finding and destroying components and objects through the helper functions, using
 * an empty component type as the thing looked for.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "game/common/SceneObjectExtensions.h"

namespace clackway {
namespace {

struct Marker : engine::Component {};

TEST(SceneObjectExtensionsTest, GetOrAddHasAndDeferredDestroy) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Holder");
    EXPECT_FALSE(SceneObjectExtensions::HasComponent<Marker>(object));
    Marker& first = SceneObjectExtensions::GetOrAddComponent<Marker>(object);
    // Comparing addresses shows that the second call returns the existing component and not
    // another of the same type.
    EXPECT_EQ(&SceneObjectExtensions::GetOrAddComponent<Marker>(object), &first);
    EXPECT_TRUE(SceneObjectExtensions::HasComponent<Marker>(object));

    auto weak = engine::Weak<engine::GameObject>::From(object);
    SceneObjectExtensions::Destroy(object);
    // Destruction is deferred: the weak handle stays valid after the call and is cleared by the
    // next step.
    EXPECT_TRUE(weak);
    engine.Step(0.02f);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace clackway
