/*
 * Checks a SceneContext inside a running engine: when it installs, injects and initializes
 * relative to Awake, and how long its signal handlers last. The fixture registers a scene whose
 * builder adds the context, an installer and two listeners, then runs the context by hand.
 * Installer and listeners find the log through the project container, the context's parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/di/MonoInstaller.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SignalBus.h"

namespace engine::di {
namespace {

using Log = std::vector<std::string>;

struct Ping {};

// A scene object that wants the log injected and is started by the context.
class Listener : public Component, public Injectable, public IInitializable {
public:
    void Inject(Container& c) override {
        _log = &c.Resolve<Log>();
        _log->push_back("inject " + name());
    }
    void Awake() override {
        // Logs only if injection has already happened, so the "awake A" line in the expected log
        // also proves that Inject came before Awake.
        if (_log) _log->push_back("awake " + name());
    }
    void Initialize() override { _log->push_back("init " + name()); }

private:
    Log* _log = nullptr;
};

class SceneInstaller : public MonoInstaller {
public:
    void InstallBindings(Container& c) override {
        Log& log = c.Resolve<Log>();
        log.push_back("install");
        // Captures the log and not the installer, so the handler doesn't depend on this
        // component's lifetime.
        c.BindSignal<Ping>([&log](const Ping&) { log.push_back("ping"); });
    }
};

class SceneContextTest : public ::testing::Test {
protected:
    SceneContextTest() {
        project.BindInstance(log);
        project.Bind<SignalBus>().AsSingle();
        project.Resolve<SignalBus>().DeclareSignal<Ping>();
        engine.sceneManager().RegisterScene("Level", [this](Scene& scene) {
            GameObject& contextObject = scene.CreateGameObject("Context");
            auto& context = contextObject.AddComponent<SceneContext>(&project);
            context.AddInstaller(contextObject.AddComponent<SceneInstaller>());
            scene.CreateGameObject("A").AddComponent<Listener>();
            GameObject& hidden = scene.CreateGameObject("B");
            // An inactive parent makes C inactive in the hierarchy although C itself was never
            // switched off.
            hidden.SetActive(false);
            scene.CreateGameObject("C", &hidden.transform()).AddComponent<Listener>();
            // Runs last in the builder, when the listeners already exist and can be gathered, and
            // before the scene's objects awake.
            context.Run();
        });
        engine.sceneManager().RegisterScene("Other", [](Scene& scene) { scene.CreateGameObject("Empty"); });
    }

    // When this returns, the load, its builder and the first Awake calls are done.
    void Load(const char* name) {
        engine.sceneManager().LoadScene(name);
        engine.Step(0.02f);
    }

    Log log;
    Engine engine;
    Container project;
};

TEST_F(SceneContextTest, InjectsEverySceneInjectableBeforeAwakeThenInitializesOnce) {
    Load("Level");
    EXPECT_EQ(log, (Log{"install", "inject A", "inject C", "init A", "init C", "awake A"}))
        << "C is on an inactive object: injected and started, not awake";
    log.clear();
    engine.Step(0.02f);
    EXPECT_TRUE(log.empty()) << "nothing runs twice on later frames";
}

TEST_F(SceneContextTest, UnloadingTheSceneEndsItsSignalHandlers) {
    Load("Level");
    // The bus belongs to the project container and survives the unload, so the silent second Fire
    // means that the handler is gone, not the bus.
    auto& bus = project.Resolve<SignalBus>();
    log.clear();
    bus.Fire(Ping{});
    EXPECT_EQ(log, (Log{"ping"}));

    Load("Other");
    // Removes the earlier "ping" so that only a handler still alive could fill the log.
    log.clear();
    bus.Fire(Ping{});
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneContextTest, RunsAtStartWhenTheBuilderDidNot) {
    // Built straight into the active scene with no call to Run, so the context has to run itself
    // during the next frame.
    GameObject& object = engine.sceneManager().activeScene().CreateGameObject("Late");
    auto& context = object.AddComponent<SceneContext>(&project);
    context.AddInstaller([this](Container& c) {
        // The context's own container accepts a binding for a type its parent already binds.
        c.BindInstance(log);
        log.push_back("installed");
    });
    EXPECT_FALSE(context.hasRun());
    engine.Step(0.02f);
    EXPECT_TRUE(context.hasRun());
    EXPECT_EQ(log, (Log{"installed"}));
    EXPECT_EQ(context.container().parent(), &project);
}

}  // namespace
}  // namespace engine::di
