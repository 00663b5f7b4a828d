/*
 * Follows scenes through loading, stacking, unloading and engine shutdown. Loads and unloads are
 * only queued when requested and take effect during engine.Step, so the tests request, step, then
 * look. Small components write to shared string lists from their hooks, and the tests compare
 * those lists to check the order of events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::LoadSceneMode;

// Records its object's name when destroyed. The list is borrowed, so it must outlive the
// component.
struct Dies : engine::Component {
    std::vector<std::string>* out;
    explicit Dies(std::vector<std::string>* o) : out(o) {}
    void OnDestroy() override { out->push_back(name()); }
};

// Registers three scenes, each building one root named after it that reports its destruction, and
// logs the load and unload events by scene name. Members are destroyed in reverse order, so the
// subscriptions go before the engine and the lists last.
struct SceneManagerTest : ::testing::Test {
    std::vector<std::string> destroyed, unloaded, loaded;  // outlive the engine, whose shutdown still reports
    Engine engine;
    engine::SceneManager& scenes = engine.sceneManager();
    engine::rx::Subscription unloadSub, loadSub;

    void SetUp() override {
        for (const char* name : {"Menu", "Level", "Overlay"}) {
            // The builder runs when the scene is loaded, not here. Capturing the name pointer is
            // enough because it points to a string literal.
            scenes.RegisterScene(name, [this, name](engine::Scene& s) {
                auto& root = s.CreateGameObject(std::string(name) + "Root");
                root.AddComponent<Dies>(&destroyed);
            });
        }
        unloadSub = scenes.sceneUnloaded().Subscribe([this](const std::string& n) { unloaded.push_back(n); });
        loadSub = scenes.sceneLoaded().Subscribe([this](const std::string& n) { loaded.push_back(n); });
    }
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverySceneAtEndOfFrame) {
    int completions = 0;
    auto done = scenes.LoadScene("Menu");
    auto sub = done.Subscribe([&completions](engine::rx::Unit) { ++completions; });
    EXPECT_EQ(scenes.GetSceneByName("Menu"), nullptr) << "nothing happens before the end of the frame";
    engine.Step(0.02f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(scenes.GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(&scenes.activeScene(), scenes.GetSceneByName("Menu"));
    EXPECT_TRUE(scenes.activeScene().isLoaded());
    // The engine starts with a scene called "Untitled", which the first single load replaces.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled"}));

    scenes.LoadScene("Level");
    engine.Step(0.02f);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"MenuRoot"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled", "Menu"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Level"}));
    EXPECT_EQ(scenes.loadedScenes().size(), 1u);

    // A late subscriber still hears that the load finished.
    int late = 0;
    auto lateSub = done.Subscribe([&late](engine::rx::Unit) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsOthersAndUnloadNotifies) {
    scenes.LoadScene("Level");
    engine.Step(0.02f);
    scenes.LoadScene("Overlay", LoadSceneMode::Additive);
    engine.Step(0.02f);
    EXPECT_EQ(scenes.loadedScenes().size(), 2u);
    EXPECT_EQ(scenes.activeScene().name(), "Level");
    // Objects without a tag of their own are found under "Untagged".
    ASSERT_NE(GameObject::FindWithTag("Untagged"), nullptr);

    // True means the unload was accepted; the scene can still be found until the step ends.
    EXPECT_TRUE(scenes.UnloadScene("Overlay"));
    EXPECT_NE(scenes.GetSceneByName("Overlay"), nullptr);
    engine.Step(0.02f);
    EXPECT_EQ(scenes.GetSceneByName("Overlay"), nullptr);
    EXPECT_EQ(unloaded.back(), "Overlay");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"OverlayRoot"}));

    // Console output is switched off while the two refused unloads run, then restored.
    engine::Log::SetConsoleEnabled(false);
    EXPECT_FALSE(scenes.UnloadScene("Overlay"));
    EXPECT_FALSE(scenes.UnloadScene("Level")) << "the last scene stays";
    engine::Log::SetConsoleEnabled(true);
    EXPECT_THROW(scenes.LoadScene("Missing"), engine::ArgumentError);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesSingleLoads) {
    auto& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Dies>(&destroyed);
    keeper.setTag("Service");
    // Keeps the object apart from the scene it was created in, so later single loads don't take it
    // along.
    scenes.DontDestroyOnLoad(keeper);
    scenes.LoadScene("Menu");
    engine.Step(0.02f);
    scenes.LoadScene("Level");
    engine.Step(0.02f);
    EXPECT_EQ(GameObject::FindWithTag("Service"), &keeper);
    // Only the menu's root is listed: the keeper has the same reporting component and would appear
    // here if a load had destroyed it.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"MenuRoot"}));
}

TEST_F(SceneManagerTest, ObjectsMadeWhileBuildingGoToTheNewScene) {
    // The builder ignores its scene argument and uses the global Create, which must still place
    // the object in the scene being built.
    scenes.RegisterScene("Spawner", [](engine::Scene&) { GameObject::Create("ViaCreate"); });
    scenes.LoadScene("Spawner");
    engine.Step(0.02f);
    const auto roots = scenes.GetSceneByName("Spawner")->rootObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots.front()->name(), "ViaCreate");
}

// A hook that hands a teardown to the engine, as a scene's composition root does with its container.
struct TearsDown : engine::Component {
    std::vector<std::string>* out;
    explicit TearsDown(std::vector<std::string>* o) : out(o) {}
    void OnDestroy() override {
        // The list pointer and the name are copied into the callback because the component may be
        // gone by the time it runs. Capturing this instead would leave it reading a destroyed
        // object.
        gameObject().scene().engine().AfterDestroyWalk([out = out, n = name()] { out->push_back("teardown " + n); });
    }
};

// Stacks Overlay on Base through the parent option, then unloads Base alone. BaseContext is
// created before BaseLater, yet its teardown must come last.
TEST_F(SceneManagerTest, UnloadingASceneTakesTheScenesOnTopFirstAndTeardownsWaitForTheWholeWalk) {
    scenes.RegisterScene("Base", [this](engine::Scene& s) {
        s.CreateGameObject("BaseContext").AddComponent<TearsDown>(&destroyed);
        s.CreateGameObject("BaseLater").AddComponent<Dies>(&destroyed);
    });
    scenes.LoadScene("Level");
    scenes.LoadScene("Base", LoadSceneMode::Additive);
    engine.Step(0.02f);
    engine::LoadSceneOptions onTop;
    // The parent has to be loaded already to be found by name, hence the step before this.
    onTop.parent = scenes.GetSceneByName("Base");
    scenes.LoadScene("Overlay", LoadSceneMode::Additive, onTop);
    engine.Step(0.02f);
    ASSERT_EQ(scenes.GetSceneByName("Overlay")->parentScene(), scenes.GetSceneByName("Base"));

    // Forgets the unload of the starting scene so that only the events of this unload are
    // compared.
    unloaded.clear();
    ASSERT_TRUE(scenes.UnloadScene("Base"));
    engine.Step(0.02f);
    // The child scene goes first, then the objects of Base. The queued teardown runs after both,
    // so it can't pull anything away from objects still being destroyed.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"OverlayRoot", "BaseLater", "teardown BaseContext"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Overlay", "Base"}));
    EXPECT_EQ(scenes.loadedScenes().size(), 1u);

    engine::Log::SetConsoleEnabled(false);
    EXPECT_FALSE(scenes.UnloadScene("Level")) << "nothing would be left";
    engine::Log::SetConsoleEnabled(true);
    // A parent makes no sense for a load that replaces the other scenes, so the combination
    // throws.
    EXPECT_THROW(scenes.LoadScene("Overlay", LoadSceneMode::Single, onTop), engine::ArgumentError);
}

TEST_F(SceneManagerTest, AfterAwakeWorkRunsOnceEveryObjectOfTheSceneHasWoken) {
    struct Wakes : engine::Component {
        std::vector<std::string>* out;
        explicit Wakes(std::vector<std::string>* o) : out(o) {}
        void Awake() override { out->push_back("awake " + name()); }
    };
    std::vector<std::string> log;
    scenes.RegisterScene("Woken", [&log](engine::Scene& s) {
        s.CreateGameObject("First").AddComponent<Wakes>(&log);
        // Queued between the two objects, but it must wait for Second to wake as well. The flag
        // shows that the scene already counts as loaded by then.
        s.AfterAwake([&log, &s] { log.push_back(s.isLoaded() ? "after awake, loaded" : "after awake, loading"); });
        s.CreateGameObject("Second").AddComponent<Wakes>(&log);
    });
    auto done = scenes.LoadScene("Woken", LoadSceneMode::Additive);
    // The completion signal comes last, after the scene's own after-awake work.
    auto sub = done.Subscribe([&log](engine::rx::Unit) { log.push_back("done"); });
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"awake First", "awake Second", "after awake, loaded", "done"}));
}

// The inner block ends the engine's life before the check, so the list holds what its shutdown
// destroyed. It is declared outside because the components write to it during that shutdown.
TEST(SceneShutdownTest, EngineShutdownUnloadsNewestSceneFirst) {
    std::vector<std::string> destroyed;
    {
        Engine engine;
        auto& scenes = engine.sceneManager();
        for (const char* name : {"Level", "Overlay", "Popup"})
            scenes.RegisterScene(name, [&destroyed, name](engine::Scene& s) {
                s.CreateGameObject(name).AddComponent<Dies>(&destroyed);
            });
        scenes.LoadScene("Level");
        scenes.LoadScene("Overlay", LoadSceneMode::Additive);
        scenes.LoadScene("Popup", LoadSceneMode::Additive);
        // One step carries out all three queued loads in the order requested, which makes Popup
        // the newest scene.
        engine.Step(0.02f);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Popup", "Overlay", "Level"}));
}

}  // namespace
