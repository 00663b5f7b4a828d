/*
 * Covers the life of objects and components: waking, switching on and off, searching,
 * instantiating from prefabs, and destruction. Hooks writes one line per lifecycle call into a
 * vector owned by the test, so order can be compared as text. Destruction has two stages that many
 * tests rely on: Destroy marks the target at once, and the end of the frame, reached through Step
 * or FlushDestroyed, runs the last hooks and frees it. Weak handles show when that second stage
 * has happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// The vector is borrowed, so it must outlive the component, including the hooks that run during
// engine shutdown. Entries start with the name of the owning object, which tells parent and child
// apart.
struct Hooks : Component {
    std::vector<std::string>* out;
    explicit Hooks(std::vector<std::string>* o) : out(o) {}
    void Awake() override { out->push_back(name() + ".awake"); }
    void OnEnable() override { out->push_back(name() + ".enable"); }
    void Start() override { out->push_back(name() + ".start"); }
    void OnDisable() override { out->push_back(name() + ".disable"); }
    void OnDestroy() override { out->push_back(name() + ".destroy"); }
};

struct GameObjectTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
};

TEST_F(GameObjectTest, ActivationPropagatesDownTheHierarchy) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    parent.AddComponent<Hooks>(&log);
    child.AddComponent<Hooks>(&log);
    // Drops the awake and enable entries made when the components were added to active objects.
    log.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by the parent; only its effective state in the hierarchy
    // changes.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"p.disable", "c.disable"}));
    log.clear();

    // The child is already inactive through its parent, so switching it off itself logs nothing.
    // It does keep the child asleep when the parent returns, which is why only p.enable follows.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enable"}));
    log.clear();
    child.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.enable"}));
}

TEST_F(GameObjectTest, InactiveObjectWakesOnFirstActivation) {
    auto& go = GameObject::Create("x");
    go.SetActive(false);
    // Added to an inactive object, the component gets no hook at all, not even Awake. The first
    // activation runs Awake and OnEnable at once, while Start waits for the next Step.
    auto& hooks = go.AddComponent<Hooks>(&log);
    engine.Step(0.02f);
    EXPECT_TRUE(log.empty());
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"x.awake", "x.enable"}));
    engine.Step(0.02f);
    EXPECT_EQ(log.back(), "x.start");
    hooks.setEnabled(false);
    EXPECT_EQ(log.back(), "x.disable");
    EXPECT_FALSE(hooks.isActiveAndEnabled());
}

TEST_F(GameObjectTest, DestroyingDuringUpdateDoesNotBreakTheWalk) {
    // Every updater destroys the next object and adds a component to itself mid-walk.
    struct Updater : Component {
        GameObject* victim = nullptr;
        int* updates = nullptr;
        void Update() override {
            ++*updates;
            if (victim) engine::Destroy(*victim);
            gameObject().AddComponent<Component>();
        }
    };
    std::vector<Updater*> updaters;
    // Sized up front and not resized, because each updater keeps a pointer to its own element.
    std::vector<int> updates(6, 0);
    for (int i = 0; i < 6; ++i) {
        updaters.push_back(&GameObject::Create("u" + std::to_string(i)).AddComponent<Updater>());
        updaters.back()->updates = &updates[static_cast<std::size_t>(i)];
    }
    // u0 destroys u1, u1 destroys u2 and so on, each before the victim's own turn; the last
    // updater has no victim. Only u0 is never a target.
    for (int i = 0; i < 5; ++i) updaters[i]->victim = &updaters[i + 1]->gameObject();
    std::vector<engine::Weak<Updater>> handles(updaters.begin(), updaters.end());

    engine.Step(0.02f);
    // Destroyed objects still finish the frame: all six ran.
    EXPECT_EQ(updates, std::vector<int>(6, 1));
    EXPECT_TRUE(handles[0]);
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(handles[i]) << i;
    EXPECT_EQ(engine.sceneManager().activeScene().rootObjects().size(), 1u);
    // The transform, the Updater and the one component added during the update make three.
    EXPECT_EQ(handles[0]->gameObject().componentCount(), 3);
}

TEST_F(GameObjectTest, DestroyRunsHooksOnTheWholeSubtreeAtEndOfFrame) {
    auto& root = GameObject::Create("r");
    auto& child = GameObject::Create("k", &root.transform());
    root.AddComponent<Hooks>(&log);
    auto& childHooks = child.AddComponent<Hooks>(&log);
    engine::Weak<GameObject> weakChild = &child;
    engine::Weak<Hooks> weakHooks = &childHooks;
    log.clear();

    engine.Step(0.02f);
    log.clear();
    engine::Destroy(root);
    EXPECT_TRUE(child.isDestroyed());
    EXPECT_TRUE(weakChild) << "alive until the end of the frame";
    engine.Step(0.02f);
    // Each object finishes both of its hooks before the next one starts, and the parent comes
    // before the child.
    EXPECT_EQ(log, (std::vector<std::string>{"r.disable", "r.destroy", "k.disable", "k.destroy"}));
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakHooks);
    EXPECT_EQ(weakHooks.get(), nullptr);
    EXPECT_TRUE(engine.sceneManager().activeScene().rootObjects().empty());
}

TEST_F(GameObjectTest, DestroyingAComponentLeavesTheObject) {
    auto& go = GameObject::Create("g");
    auto& hooks = go.AddComponent<Hooks>(&log);
    engine::Destroy(hooks);
    // The lookup must already skip the component although it still exists; its OnDestroy entry
    // appears only after the Step.
    EXPECT_EQ(go.GetComponent<Hooks>(), nullptr) << "a component queued for destruction is not found";
    engine.Step(0.02f);
    EXPECT_EQ(go.componentCount(), 1);
    EXPECT_EQ(log.back(), "g.destroy");
    engine::Log::SetConsoleEnabled(false);
    // An object has to keep its transform, so the count below stays at 1 even after another frame.
    engine::Destroy(go.transform());  // refused, logged
    engine::Log::SetConsoleEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(go.componentCount(), 1);
}

TEST_F(GameObjectTest, OnDestroyMayDestroyAndCreateMore) {
    // Adds work to the destruction pass while that pass is running: one more object to destroy and
    // one new child under the dying object.
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            if (next) engine::Destroy(*next);
            GameObject::Create("spawned", &transform());  // a child of a dying object dies with it
        }
    };
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    a.AddComponent<Chain>().next = &b;
    b.AddComponent<Chain>();
    engine::Destroy(a);
    // A single Step has to deal with a, then b, which a queued from its hook, and both spawned
    // children. Handling only the objects queued at the start would leave some of them behind.
    engine.Step(0.02f);
    EXPECT_TRUE(engine.sceneManager().activeScene().rootObjects().empty());
    EXPECT_EQ(engine.sceneManager().activeScene().objectCount(), 0u);
}

TEST_F(GameObjectTest, GetComponentVariantsSearchTheRightObjects) {
    struct Marker : Component {};
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    auto& midMarker = mid.AddComponent<Marker>();
    auto& leafMarker = leaf.AddComponent<Marker>();

    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    // The search goes down depth first, so mid's marker is found before the one on leaf.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &midMarker);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&midMarker, &leafMarker}));
    // The upward search starts at the object itself: leaf finds its own marker, while tip, which
    // has none, gets the one on its nearest ancestor.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &leafMarker);
    auto& tip = GameObject::Create("tip", &leaf.transform());
    EXPECT_EQ(tip.GetComponentInParent<Marker>(), &leafMarker);

    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects. Without it, switching off mid hides leaf as well,
    // since leaf is inactive through its parent.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &midMarker);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_NE(root.GetComponent<engine::Transform>(), nullptr);
}

TEST_F(GameObjectTest, TagsLayersAndFindInHierarchyOrder) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& aChild = GameObject::Create("a1", &a.transform());
    // Tagged in the order b, a1, a, so a result that followed tagging order would differ from the
    // expected hierarchy order a, a1, b.
    for (GameObject* g : {&b, &aChild, &a}) g->setTag("Goal");
    auto& hidden = GameObject::Create("hidden");
    hidden.setTag("Goal");
    hidden.SetActive(false);

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Goal"), (std::vector<GameObject*>{&a, &aChild, &b}));
    EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
    EXPECT_EQ(GameObject::Create("u").tag(), "Untagged");

    // 31 is the highest layer accepted; the values just outside the range, 32 and -1, must throw.
    a.setLayer(31);
    EXPECT_EQ(a.layer(), 31);
    EXPECT_THROW(a.setLayer(32), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(a.setLayer(-1), engine::ArgumentOutOfRangeError);
}

TEST_F(GameObjectTest, InstantiateWakesComponentsAfterTheBuild) {
    struct Target : Component {};
    struct Needs : Component {
        Target* target = nullptr;
        bool sawTarget = false;
        void Awake() override { sawTarget = target != nullptr; }
    };
    // The target is assigned only after Needs has been added. If Awake ran inside AddComponent, as
    // it does on an ordinary active object, it would still see null; Instantiate has to hold it
    // back until the build function returns.
    const engine::Prefab prefab{"Piece", [](GameObject& root) {
                                    auto& needs = root.AddComponent<Needs>();
                                    auto& child = GameObject::Create("Body", &root.transform());
                                    needs.target = &child.AddComponent<Target>();
                                }};
    auto& holder = GameObject::Create("holder");
    holder.transform().setPosition({1, 2, 3});
    auto& clone = engine::Instantiate(prefab, &holder.transform());
    EXPECT_EQ(clone.name(), "Piece(Clone)");
    EXPECT_EQ(clone.transform().parent(), &holder.transform());
    // The clone sits at its parent's origin, so its world position equals the holder's.
    EXPECT_EQ(clone.transform().position(), glm::vec3(1, 2, 3));
    ASSERT_NE(clone.GetComponent<Needs>(), nullptr);
    EXPECT_TRUE(clone.GetComponent<Needs>()->sawTarget);

    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    auto& placed = engine::Instantiate(prefab, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(placed.transform().parent(), nullptr);
}

TEST_F(GameObjectTest, WeakHandlesAreEmptyForNullAndConvertUpwards) {
    engine::Weak<Component> empty;
    EXPECT_FALSE(empty);
    auto& go = GameObject::Create("w");
    struct Derived : Component {};
    auto& d = go.AddComponent<Derived>();
    engine::Weak<Derived> weakDerived = engine::Weak<Derived>::From(d);
    engine::Weak<Component> weakBase = weakDerived;
    EXPECT_EQ(weakBase.get(), &d);
    engine::Destroy(go);
    // Runs the pending destruction without a whole frame, after which the base and derived handles
    // must both be empty.
    engine.FlushDestroyed();
    EXPECT_FALSE(weakBase);
    EXPECT_FALSE(weakDerived);
}

TEST_F(GameObjectTest, OwnedSubscriptionsEndWithTheComponent) {
    int ended = 0;
    auto& go = GameObject::Create("owner");
    auto& c = go.AddComponent<Component>();
    // AddTo and Own are two ways of tying a subscription to a component. Neither may end it while
    // the component lives, and the final count of 2 shows that both ended.
    engine::rx::Subscription([&ended] { ++ended; }).AddTo(c);
    c.Own(engine::rx::Subscription([&ended] { ++ended; }));
    engine.Step(0.02f);
    EXPECT_EQ(ended, 0);
    engine::Destroy(c);
    engine.Step(0.02f);
    EXPECT_EQ(ended, 2);
}

TEST_F(GameObjectTest, EngineShutdownRunsLastHooks) {
    std::vector<std::string> lastWords;
    {
        Engine local;
        GameObject::Create("z").AddComponent<Hooks>(&lastWords);
    }
    // There is no z.start, because the engine closes before a Step has run. The vector is declared
    // outside the inner scope, so it is still there for the hooks called by the engine's
    // destructor.
    EXPECT_EQ(lastWords, (std::vector<std::string>{"z.awake", "z.enable", "z.disable", "z.destroy"}));
}

TEST(GameObjectWalkTest, IsDestroyedWithAKnownLiveAncestorAgreesWithTheFullWalk) {
    Engine engine;
    GameObject& kept = GameObject::Create("kept");
    GameObject& keptChild = GameObject::Create("keptChild", &kept.transform());
    GameObject& doomed = GameObject::Create("doomed", &kept.transform());
    GameObject& doomedChild = GameObject::Create("doomedChild", &doomed.transform());
    GameObject& grandchild = GameObject::Create("grandchild", &doomedChild.transform());
    GameObject& root = GameObject::Create("root");
    engine::Destroy(doomed);
    // Siblings, cousins and roots in turn, as a walk over many objects meets them.
    const GameObject* order[] = {&keptChild, &doomedChild, &grandchild, &keptChild, &root, &grandchild, &doomed, &kept};
    const GameObject* live = nullptr;
    for (const GameObject* object : order)
        EXPECT_EQ(object->isDestroyed(live), object->isDestroyed()) << object->name();
}

}  // namespace
