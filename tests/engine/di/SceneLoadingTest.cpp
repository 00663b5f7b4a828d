/*
 * Checks scenes loaded through SceneLoading, where each scene gets a context with its own
 * container and the load is reported as a stream. Containers form a chain: project at the root,
 * the game scene below it and the overlay below that. Tests subscribe to a load, step the engine
 * one frame and read the shared log or the containers. Closing order matters most, because the
 * overlay's components hold a pointer to a level owned by the game scene's container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "engine/routine/Waits.h"

namespace engine::di {
namespace {

using Log = std::vector<std::string>;

// Owned by the game scene's container; freed with it.
struct Level {
    explicit Level(int n) : number(n) {}
    int number;
};
// The project binds 1 and one test binds 9 in the overlay, so the amount tells which container
// answered.
struct Coins {
    int amount;
};

// Reads the game scene's level in its last hooks, as overlay screens do when they close.
class LevelReader : public Component, public Injectable {
public:
    explicit LevelReader(Log& log) : _log(log) {}
    // A plain pointer into an object the container owns; the last hooks below still read through
    // it, so the container must be freed after them.
    void Inject(Container& c) override { _level = &c.Resolve<Level>(); }
    void OnDisable() override { _log.push_back("disable " + name() + " " + std::to_string(_level->number)); }
    void OnDestroy() override { _log.push_back("destroy " + name() + " " + std::to_string(_level->number)); }

private:
    Log& _log;
    Level* _level = nullptr;
};

// Logs its lifecycle; its Initialize starts a routine that checks its collaborator is awake.
class Probe : public Component, public Injectable, public IInitializable {
public:
    Probe(Log& log, Probe* peer) : _log(log), _peer(peer) {}
    void Awake() override {
        _awake = true;
        _log.push_back("awake " + name());
    }
    // Coins are bound in the project container only, so the 1 in the log also shows that the
    // lookup climbs to the parent.
    void Inject(Container& c) override {
        _log.push_back("inject " + name() + " coins " + std::to_string(c.Resolve<Coins>().amount));
    }
    void Initialize() override {
        _log.push_back("init " + name());
        // B has no peer, so only A starts the routine.
        if (_peer) StartRoutine(CheckPeer());
    }
    void Start() override { _log.push_back("start " + name()); }
    void Update() override {
        // Logs the first update alone, which keeps the expected log the same however many frames
        // run.
        if (!_updated) _log.push_back("update " + name());
        _updated = true;
    }

private:
    // Has no wait in it, so it finishes the first time it runs; the expected log shows its line
    // right after "init A", before the load reports done.
    Routine CheckPeer() {
        _log.push_back(std::string("routine sees peer ") + (_peer->_awake ? "awake" : "asleep"));
        co_return;
    }

    Log& _log;
    Probe* _peer;
    bool _awake = false;
    bool _updated = false;
};

struct SceneLoadingTest : ::testing::Test {
    SceneLoadingTest() {
        project.Bind<Coins>().FromInstance(std::make_unique<Coins>(Coins{1}));
        StartEngine();
    }

    // A fresh engine with the three scenes registered.
    void StartEngine() {
        // The old SceneLoading was built on the old engine's scene manager, so it goes before that
        // engine is replaced.
        loading.reset();
        engine = std::make_unique<Engine>();
        loading = std::make_unique<SceneLoading>(engine->sceneManager(), project);
        loading->RegisterScene("Game", [this](Scene& scene, SceneContext& context) {
            // The container takes ownership of this level; its 7 is the number at the end of the
            // readers' log lines.
            context.AddInstaller([](Container& c) { c.Bind<Level>().FromInstance(std::make_unique<Level>(7)); });
            scene.CreateGameObject("GameReader").AddComponent<LevelReader>(log);
        });
        // Installs no level of its own, so its reader can be injected only when the scene is
        // loaded with the game scene's container as parent.
        loading->RegisterScene("Overlay", [this](Scene& scene, SceneContext&) {
            scene.CreateGameObject("OverlayReader").AddComponent<LevelReader>(log);
        });
        loading->RegisterScene("Probes", [this](Scene& scene, SceneContext& context) {
            context.AddInstaller([this](Container&) { log.push_back("install"); });
            Probe& b = scene.CreateGameObject("B").AddComponent<Probe>(log, nullptr);
            // A is made after B but starts a routine on B from its Initialize.
            scene.CreateGameObject("A").AddComponent<Probe>(log, &b);
        });
    }

    // Subscribes, runs the frame, and answers whether the load reported done exactly once.
    bool Load(const std::string& name, LoadSceneMode mode, std::function<void(Container&)> extra = {},
              Container* parent = nullptr) {
        int values = 0;
        bool completed = false;
        // The subscription is held until after the step, because disposing it before the load runs
        // would cancel the load. A load that fails, or isn't done within this one frame, makes the
        // function return false.
        auto sub = loading->LoadSceneAsync(name, mode, std::move(extra), parent)
                       .Subscribe([&values](rx::Unit) { ++values; }, [&completed] { completed = true; });
        engine->Step(0.02f);
        return values == 1 && completed;
    }

    // An ASSERT in a helper leaves only the helper, not the calling test. The final clear means
    // that the log holds just the closing hooks from there on.
    void LoadGameWithOverlay() {
        ASSERT_TRUE(Load("Game", LoadSceneMode::Single));
        ASSERT_TRUE(Load("Overlay", LoadSceneMode::Additive, {}, loading->SceneContainer("Game")));
        log.clear();
    }

    Log log;
    Container project;  // outlives the engine, whose shutdown still runs hooks
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneLoading> loading;
};

// The overlay reads the game scene's level while it closes: it must go first, and the game scene's container must
// outlive every hook of the game scene, on a reload as at shutdown.
TEST_F(SceneLoadingTest, ScenesOnTopCloseBeforeTheSceneUnderThemAndContainersGoLast) {
    // The 7 in each line proves the level could still be read in that hook.
    const Log expected{"disable OverlayReader 7", "destroy OverlayReader 7", "disable GameReader 7",
                       "destroy GameReader 7"};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture and get the fixture as an
        // argument.
        void (*close)(SceneLoadingTest&);
    };
    const Case cases[] = {
        {"reload",
         [](SceneLoadingTest& t) {
             // Goes to the scene manager directly, so the closing order must hold without
             // SceneLoading starting the load. The new game scene adds nothing to the log, as its
             // reader writes only when it closes.
             t.engine->sceneManager().LoadScene("Game", LoadSceneMode::Single);
             t.engine->Step(0.02f);
         }},
        {"shutdown", [](SceneLoadingTest& t) { t.engine.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, as shutdown leaves no engine behind. Replacing the engine after
        // the reload case closes the scene still open there, and LoadGameWithOverlay clears the
        // lines this logs.
        StartEngine();
        LoadGameWithOverlay();
        c.close(*this);
        EXPECT_EQ(log, expected);
        log.clear();
    }
}

TEST_F(SceneLoadingTest, ObjectsWakeBeforeTheContainerInjectsAndInitializesAndStartPrecedesUpdate) {
    bool loaded = false;
    auto sub = loading->LoadSceneAsync("Probes", LoadSceneMode::Single).Subscribe([&](rx::Unit) {
        loaded = true;
        log.push_back("loaded");
    });
    engine->Step(0.02f);
    ASSERT_TRUE(loaded);
    // One more frame, so that both Start and Update are sure to have run.
    engine->Step(0.02f);
    // Each phase covers both probes before the next begins, in creation order, B then A. This is
    // why A's routine, started during initialization, finds B awake, and why "loaded" can promise
    // that initialization is over.
    EXPECT_EQ(log, (Log{"awake B", "awake A", "install", "inject B coins 1", "inject A coins 1", "init B", "init A",
                        "routine sees peer awake", "loaded", "start B", "start A", "update B", "update A"}));
}

TEST_F(SceneLoadingTest, ExtraBindingsHideTheParentsAndTheParentChainStaysVisible) {
    ASSERT_TRUE(Load("Game", LoadSceneMode::Single));
    Container* game = loading->SceneContainer("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->parent(), &project) << "the project container is the default parent";

    ASSERT_TRUE(Load(
        "Overlay", LoadSceneMode::Additive,
        [](Container& c) { c.Bind<Coins>().FromInstance(std::make_unique<Coins>(Coins{9})); }, game));
    // Lookup starts in the overlay's own container and then climbs: Coins gives the 9 bound there,
    // Level isn't there and gives the game's 7. The extra binding doesn't leak upward, so the game
    // scene still gets the project's 1.
    Container* overlay = loading->SceneContainer("Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), game);
    EXPECT_EQ(overlay->Resolve<Coins>().amount, 9);
    EXPECT_EQ(overlay->Resolve<Level>().number, 7);
    EXPECT_EQ(game->Resolve<Coins>().amount, 1);

    ASSERT_TRUE(engine->sceneManager().UnloadScene("Overlay"));
    // The container is gone once the frame that carries out the unload has run.
    engine->Step(0.02f);
    EXPECT_EQ(loading->SceneContainer("Overlay"), nullptr);
}

TEST_F(SceneLoadingTest, NothingLoadsBeforeSubscriptionAndDisposingBeforeTheLoadCancelsIt) {
    // Creating the stream requests nothing. The first step runs with no subscriber and the second
    // with one already disposed, and neither opens the scene.
    auto lazy = loading->LoadSceneAsync("Game", LoadSceneMode::Single);
    engine->Step(0.02f);
    EXPECT_EQ(engine->sceneManager().GetSceneByName("Game"), nullptr);

    auto sub = lazy.Subscribe([](rx::Unit) {});
    sub.Dispose();
    engine->Step(0.02f);
    EXPECT_EQ(engine->sceneManager().GetSceneByName("Game"), nullptr);
    EXPECT_NE(engine->sceneManager().GetSceneByName("Untitled"), nullptr) << "a cancelled Single load unloads nothing";

    EXPECT_TRUE(Load("Game", LoadSceneMode::Single)) << "the same stream loads when subscribed and kept";
}

TEST_F(SceneLoadingTest, BadLoadsFailTheirStream) {
    ASSERT_TRUE(Load("Game", LoadSceneMode::Single));
    Container stranger;
    struct Case {
        const char* what;
        std::string scene;
        LoadSceneMode mode;
        Container* parent;
    };
    // In the last row a Single load would close the game scene, whose container is the requested
    // parent, so the overlay would be left under a dead container.
    const Case cases[] = {
        {"unregistered scene", "Nowhere", LoadSceneMode::Additive, nullptr},
        {"parent that belongs to no scene", "Overlay", LoadSceneMode::Additive, &stranger},
        {"replacing load under a scene it replaces", "Overlay", LoadSceneMode::Single, loading->SceneContainer("Game")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool failed = false;
        // The three callbacks take the value, the error and the completion. The flag is read after
        // the step, so the test accepts an error raised on subscribing as well as one raised in
        // the frame.
        auto sub = loading->LoadSceneAsync(c.scene, c.mode, {}, c.parent)
                       .Subscribe([](rx::Unit) {}, [&failed](std::exception_ptr) { failed = true; }, [] {});
        engine->Step(0.02f);
        EXPECT_TRUE(failed);
        EXPECT_EQ(engine->sceneManager().GetSceneByName("Overlay"), nullptr);
    }

    // The scene underneath goes away in the same frame, before the load on top of it runs.
    bool failed = false;
    // The game scene is still open when the overlay is requested, so its container is a valid
    // parent at that moment. The Probes load was asked for first and replaces the game scene in
    // the same step, so the parent has to be checked again when the overlay's turn comes.
    engine->sceneManager().LoadScene("Probes", LoadSceneMode::Single);
    auto sub = loading->LoadSceneAsync("Overlay", LoadSceneMode::Additive, {}, loading->SceneContainer("Game"))
                   .Subscribe([](rx::Unit) {}, [&failed](std::exception_ptr) { failed = true; }, [] {});
    engine->Step(0.02f);
    EXPECT_TRUE(failed);
    EXPECT_EQ(engine->sceneManager().GetSceneByName("Overlay"), nullptr);
}

}  // namespace
}  // namespace engine::di
