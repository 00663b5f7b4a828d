/*
 * Checks which components the engine's registry hands out, and in what order, as objects are
 * switched on and off, destroyed or replaced by a scene load. A component joins a list by calling
 * ListAs in its constructor, and Names walks the Listed list and returns the names of the owning
 * objects, so each test compares a plain list of strings. GameObject::Create takes no engine, so
 * an Engine must exist before objects are made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Calling ListAs in the constructor only declares the kind; whether the component shows up in a
// walk still depends on its being active and enabled.
struct Listed final : Component {
    Listed() { ListAs<Listed>(); }
};
// Another kind, so that lists are seen to stay apart.
struct OtherListed final : Component {
    OtherListed() { ListAs<OtherListed>(); }
};
// Never calls ListAs, so adding one to an object must leave the lists unchanged.
struct Unlisted final : Component {};

std::vector<std::string> Names(const Engine& engine) {
    std::vector<std::string> names;
    engine.componentRegistry().ForEach<Listed>([&names](Listed& c) { names.push_back(c.name()); });
    return names;
}

TEST(ComponentRegistryTest, ListsActiveAndEnabledComponentsOfItsKindInCreationOrder) {
    Engine engine;
    auto& a = GameObject::Create("a").AddComponent<Listed>();
    GameObject& b = GameObject::Create("b");
    auto& bListed = b.AddComponent<Listed>();
    b.AddComponent<Unlisted>();
    b.AddComponent<OtherListed>();
    GameObject::Create("c").AddComponent<Listed>();
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(engine.componentRegistry().count<OtherListed>(), 1u);

    // Re-enabled components go back to their creation place, not to the end.
    a.setEnabled(false);
    // Switching the object off removes b's components from both lists, while a is removed through
    // its own enabled flag. The two routes are then undone in the opposite order, b before a,
    // which would give b, c, a or similar if rejoining simply appended.
    b.SetActive(false);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"c"}));
    EXPECT_EQ(engine.componentRegistry().count<OtherListed>(), 0u);
    b.SetActive(true);
    a.setEnabled(true);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"a", "b", "c"}));

    // A disabled component on a reactivated object stays out.
    bListed.setEnabled(false);
    b.SetActive(false);
    b.SetActive(true);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"a", "c"}));
}

TEST(ComponentRegistryTest, ChildrenOfAnInactiveParentAreNotListed) {
    Engine engine;
    GameObject& parent = GameObject::Create("parent");
    GameObject::Create("child", &parent.transform()).AddComponent<Listed>();
    parent.SetActive(false);
    EXPECT_TRUE(Names(engine).empty());
    // Created under a parent that is already inactive, so this component has not been active yet.
    // It must stay out now and join when the parent is switched on.
    GameObject& late = GameObject::Create("late", &parent.transform());
    late.AddComponent<Listed>();
    EXPECT_TRUE(Names(engine).empty());
    parent.SetActive(true);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"child", "late"}));
}

TEST(ComponentRegistryTest, DestroyedComponentsLeaveBeforeTheyAreFreed) {
    Engine engine;
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Listed>();
    GameObject::Create("child", &a.transform()).AddComponent<Listed>();
    auto& b = GameObject::Create("b").AddComponent<Listed>();
    GameObject::Create("c").AddComponent<Listed>();

    // Destroy only marks the component. The Step below ends the frame and frees it, together with
    // object a and a's child, which leaves only c.
    engine::Destroy(b);
    // Still listed (and marked destroyed) until the end of the frame, as the object still exists.
    EXPECT_EQ(Names(engine).size(), 4u);
    engine::Destroy(a);
    engine.Step(0.02f);
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"c"}));
}

TEST(ComponentRegistryTest, ObjectsOfAnUnloadedSceneLeaveAndABuiltSceneJoinsAfterItsBuild) {
    Engine engine;
    auto& scenes = engine.sceneManager();
    // The placeholder is overwritten by the build callback, so finding it afterwards would mean
    // the callback did not run and the check for "level" had passed for nothing.
    std::vector<std::string> listedDuringBuild{"not built"};
    scenes.RegisterScene("Level", [&engine, &listedDuringBuild](engine::Scene& scene) {
        scene.CreateGameObject("level").AddComponent<Listed>();
        // Objects built with the scene wake together once it is built.
        listedDuringBuild = Names(engine);
    });
    // This object belongs to the scene that the load replaces, so it must be missing from the
    // final list.
    GameObject::Create("start").AddComponent<Listed>();
    scenes.LoadScene("Level");
    engine.Step(0.02f);
    EXPECT_TRUE(std::find(listedDuringBuild.begin(), listedDuringBuild.end(), "level") == listedDuringBuild.end());
    EXPECT_NE(listedDuringBuild, (std::vector<std::string>{"not built"}));
    EXPECT_EQ(Names(engine), (std::vector<std::string>{"level"}));
}

}  // namespace
