/*
 * Checks that a context runs its installers, then injects, then initializes, and that the handlers
 * it bound end with it. The installers, the service and the scene objects append to one shared
 * log, so a single comparison proves the whole order. The context's container is a child of the
 * project container, which is how injected objects reach the log and how the installer's handler
 * reaches the bus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Context.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/di/Installer.h"
#include "engine/di/SignalBus.h"

namespace engine::di {
namespace {

using Log = std::vector<std::string>;

struct Ping {};

// Bound in the context: logs injection and start.
struct BoundService : IInitializable {
    // The "made service" line marks when the container builds the service: after the scene objects
    // are injected and just before its own Initialize.
    explicit BoundService(Container& c) : log(c.Resolve<Log>()) { log.push_back("made service"); }
    void Initialize() override { log.push_back("init service"); }
    Log& log;
};

// Stands for a scene object: injected and started by the context.
struct SceneObject : Injectable, IInitializable {
    explicit SceneObject(std::string n) : name(std::move(n)) {}
    void Inject(Container& c) override {
        // Initialize dereferences this pointer unchecked, so injection must come first.
        log = &c.Resolve<Log>();
        log->push_back("inject " + name);
    }
    void Initialize() override { log->push_back("init " + name); }
    std::string name;
    Log* log = nullptr;
};

TEST(ContextTest, InstallsInjectsThenInitializesOnceEach) {
    Log log;
    Container project;
    project.BindInstance(log);
    project.Bind<SignalBus>().AsSingle();
    // The signal has to be declared before the second installer binds a handler to it, as
    // subscribing to an undeclared type throws.
    project.Resolve<SignalBus>().DeclareSignal<Ping>();

    SceneObject first("first"), second("second");
    {
        Context context(&project);
        context.AddInstaller([&](Container& c) {
            log.push_back("install 1");
            c.Bind<BoundService>().AsSingle();
            c.BindInstance(first);  // bound and in the scene: still started once
        });
        struct Second : Installer {
            explicit Second(Log& l) : log(l) {}
            void InstallBindings(Container& c) override {
                log.push_back("install 2");
                // Captures the installer itself, which therefore has to live as long as the
                // handler; the test hands it over as a unique_ptr.
                c.BindSignal<Ping>([this](const Ping&) { log.push_back("ping"); });
            }
            Log& log;
        };
        context.AddInstaller(std::make_unique<Second>(log));

        Injectable* injectables[] = {&first, &second};
        IInitializable* initializables[] = {&first, &second};
        context.Run(injectables, initializables);
        context.Run(injectables, initializables);  // runs once

        EXPECT_EQ(log, (Log{"install 1", "install 2", "inject first", "inject second", "made service", "init service",
                            "init first", "init second"}));
        log.clear();
        project.Resolve<SignalBus>().Fire(Ping{});
        EXPECT_EQ(log, (Log{"ping"}));
    }
    log.clear();
    project.Resolve<SignalBus>().Fire(Ping{});
    EXPECT_TRUE(log.empty()) << "handlers end with the context";
}

TEST(ContextTest, ParentIsFixedOnceTheContainerExists) {
    Container project;
    Context context;
    context.setParent(&project);
    EXPECT_EQ(context.container().parent(), &project);
    // The container() call above has already fixed the parent, so even changing it to null throws.
    EXPECT_THROW(context.setParent(nullptr), InvalidOperationError);
    context.Destroy();
    EXPECT_FALSE(context.hasContainer());
}

}  // namespace
}  // namespace engine::di
