/*
 * Checks the component helpers, which reach the owning object through any component on it, here
 * the anchor. The tests turn on deferred destruction: a destroyed component or child stays in
 * place until the engine steps, so expectations before and after the step differ.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "game/common/ComponentExtensions.h"

namespace clackway {
namespace {

// Empty types suffice, since lookups go by type: Marker is added and removed while Other stays as
// the anchor.
struct Marker : engine::Component {};
struct Other : engine::Component {};

struct ComponentExtensionsTest : ::testing::Test {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Holder");
    Other& anchor = object.AddComponent<Other>();
};

TEST_F(ComponentExtensionsTest, GetOrAddReusesALiveComponentAndReplacesADestroyedOne) {
    EXPECT_FALSE(ComponentExtensions::HasComponent<Marker>(anchor));
    Marker& added = ComponentExtensions::AddComponent<Marker>(anchor);
    EXPECT_EQ(&added.gameObject(), &object);
    EXPECT_TRUE(ComponentExtensions::HasComponent<Marker>(anchor));
    EXPECT_EQ(&ComponentExtensions::GetOrAddComponent<Marker>(anchor), &added);

    // Destruction waits for the end of the frame, but the component stops counting at once.
    ComponentExtensions::Destroy(added);
    EXPECT_FALSE(ComponentExtensions::HasComponent<Marker>(anchor));
    Marker& fresh = ComponentExtensions::GetOrAddComponent<Marker>(anchor);
    // The old component is still waiting for the end of the frame, so its address cannot have been
    // reused and the comparison is meaningful.
    EXPECT_NE(&fresh, &added);
    engine.Step(0.02f);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

TEST_F(ComponentExtensionsTest, DestroyAllChildrenTakesDirectChildrenWithTheirSubtreesAtTheEndOfTheFrame) {
    auto& a = engine::GameObject::Create("A", &object.transform());
    auto& b = engine::GameObject::Create("B", &object.transform());
    auto& grandchild = engine::GameObject::Create("A1", &a.transform());
    // Weak handles can be tested after the step, when the plain references would dangle.
    auto weakA = engine::Weak<engine::GameObject>::From(a);
    auto weakB = engine::Weak<engine::GameObject>::From(b);
    auto weakGrandchild = engine::Weak<engine::GameObject>::From(grandchild);

    ComponentExtensions::DestroyAllChildren(anchor);
    // Still 2 because nothing is removed before the step; the grandchild is not counted, being a
    // child of A.
    EXPECT_EQ(object.transform().childCount(), 2);
    engine.Step(0.02f);
    EXPECT_FALSE(weakA);
    EXPECT_FALSE(weakB);
    EXPECT_FALSE(weakGrandchild);
    EXPECT_EQ(object.transform().childCount(), 0);
    EXPECT_FALSE(object.isDestroyed());
    EXPECT_TRUE(ComponentExtensions::HasComponent<Other>(anchor));
}

}  // namespace
}  // namespace clackway
