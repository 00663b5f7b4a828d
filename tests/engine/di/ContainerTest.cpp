/*
 * Exercises the dependency container: lookup through parents, object scopes, binding sources,
 * errors, cycles, ownership and installers. A binding describes how to make an object, and the
 * first Resolve normally makes it, passing the container to constructors that take one or calling
 * Inject afterwards. The small types at the top and between the tests record what they were given,
 * how many were made or when they were destroyed, which the tests then compare by address, count
 * or log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/di/Installer.h"
#include "engine/rx/Subject.h"

namespace engine::di {
namespace {

struct Counter {
    int made = 0;
};

struct Service {
    Service() { ++instances; }
    // Shared by every test in the program, so a test that reads it has to reset it first.
    static inline int instances = 0;
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct Greeter : IGreeter {
    std::string Greet() const override { return "hello"; }
};

// Takes its dependencies in the constructor.
struct Consumer {
    // Resolve throws when the greeter is unbound, while TryResolve leaves the counter null, so a
    // Consumer can exist without one.
    explicit Consumer(Container& c) : greeter(c.Resolve<IGreeter>()), optional(c.TryResolve<Counter>()) {}
    IGreeter& greeter;
    Counter* optional;
};

// Takes its dependencies after construction.
struct LateConsumer : Injectable {
    // The type stays default-constructible, so greeter is null until the container calls this.
    void Inject(Container& c) override { greeter = &c.Resolve<IGreeter>(); }
    IGreeter* greeter = nullptr;
};

TEST(ContainerTest, ResolvesFromParentAndChildOverridesIt) {
    Greeter parentGreeter;
    Container parent;
    parent.BindInstance<IGreeter>(parentGreeter);
    Container child(&parent);

    EXPECT_TRUE(child.HasBinding<IGreeter>());
    EXPECT_FALSE(child.HasLocalBinding<IGreeter>());
    EXPECT_EQ(&child.Resolve<IGreeter>(), &parentGreeter);

    Greeter childGreeter;
    child.BindInstance<IGreeter>(childGreeter);
    EXPECT_EQ(&child.Resolve<IGreeter>(), &childGreeter);
    EXPECT_EQ(&parent.Resolve<IGreeter>(), &parentGreeter);

    EXPECT_TRUE(child.Unbind<IGreeter>());
    // The second call finds no local binding and returns false; it does not reach up and remove
    // the parent's.
    EXPECT_FALSE(child.Unbind<IGreeter>());
    EXPECT_EQ(&child.Resolve<IGreeter>(), &parentGreeter);
}

TEST(ContainerTest, ObjectMadeForParentBindingTakesDependenciesFromParent) {
    Container parent;
    parent.Bind<IGreeter>().To<Greeter>().AsSingle();
    parent.Bind<Consumer>().AsSingle();
    Container child(&parent);
    child.Bind<Counter>().AsSingle();

    Consumer& consumer = child.Resolve<Consumer>();
    EXPECT_EQ(&consumer.greeter, &parent.Resolve<IGreeter>());
    // The request came through the child, yet the object is built with the parent. Otherwise a
    // parent-owned single could hold a reference to something in a shorter-lived child.
    EXPECT_EQ(consumer.optional, nullptr) << "the child's binding is not visible to a parent-made object";
}

TEST(ContainerTest, ScopesDecideHowOftenObjectsAreMade) {
    struct Case {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*bind)(Container&);
        bool sameObject;
    };
    const Case cases[] = {
        {"transient", [](Container& c) { c.Bind<Service>().AsTransient(); }, false},
        {"default is transient", [](Container& c) { c.Bind<Service>(); }, false},
        {"cached", [](Container& c) { c.Bind<Service>().AsCached(); }, true},
        {"single", [](Container& c) { c.Bind<Service>().FromNew().AsSingle(); }, true},
        {"method cached",
         [](Container& c) {
             c.Bind<Service>().FromMethod([](Container&) { return std::make_unique<Service>(); }).AsCached();
         },
         true},
        {"method transient",
         [](Container& c) { c.Bind<Service>().FromMethod([](Container&) { return std::make_unique<Service>(); }); },
         false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The counter carries over between cases and tests, so each case starts from zero.
        Service::instances = 0;
        Container c;
        tc.bind(c);
        EXPECT_EQ(Service::instances, 0) << "nothing is made before the first request";
        Service* first = &c.Resolve<Service>();
        Service* second = &c.Resolve<Service>();
        EXPECT_EQ(first == second, tc.sameObject);
        // Two requests make one object where the scope shares it and two where it does not.
        EXPECT_EQ(Service::instances, tc.sameObject ? 1 : 2);
    }
}

TEST(ContainerTest, SingleSharesOneObjectAcrossContractsOfTheSameConcreteType) {
    struct IOther {
        virtual ~IOther() = default;
    };
    struct Both : IGreeter, IOther {
        std::string Greet() const override { return "both"; }
    };
    Container c;
    c.Bind<IGreeter>().To<Both>().AsSingle();
    c.Bind<IOther>().To<Both>().AsSingle();
    // AsSingle is keyed by the concrete type, so the three bindings lead to one Both; with one
    // object per binding the addresses below would differ.
    c.Bind<Both>().AsSingle();
    Both& both = c.Resolve<Both>();
    EXPECT_EQ(&c.Resolve<IGreeter>(), static_cast<IGreeter*>(&both));
    // A base can sit at a different address inside Both, so the cast adjusts the pointer before
    // comparing.
    EXPECT_EQ(&c.Resolve<IOther>(), static_cast<IOther*>(&both));
}

TEST(ContainerTest, SourcesOfBindings) {
    Container c;
    Greeter external;
    c.Bind<IGreeter>().FromInstance(external);
    c.Bind<Consumer>().AsCached();
    c.Bind<LateConsumer>().AsCached();
    Counter counter;
    // A raw pointer from a method stays the caller's: this one points to a local variable and must
    // not be deleted, unlike the unique_ptr results used for the scope cases.
    c.Bind<Counter>().FromMethod([&counter](Container&) { return &counter; });

    EXPECT_EQ(&c.Resolve<Consumer>().greeter, &external);
    // Counter was bound after Consumer and is still found, because Consumer is not made until it
    // is first resolved.
    EXPECT_EQ(c.Resolve<Consumer>().optional, &counter);
    EXPECT_EQ(c.Resolve<LateConsumer>().greeter, &external) << "FromNew injects an Injectable made by T()";
}

TEST(ContainerTest, FromResolveAndSubContainer) {
    Container c;
    c.Bind<Greeter>().AsSingle();
    // Forwards the request to the Greeter binding, so that binding's scope decides and both
    // contracts give the same object.
    c.Bind<IGreeter>().To<Greeter>().FromResolve();
    EXPECT_EQ(&c.Resolve<IGreeter>(), &c.Resolve<Greeter>());

    struct Built {
        // Keeps a reference to an object owned by the sub-container, which therefore has to live
        // as long as Built does.
        explicit Built(Container& sub) : counter(sub.Resolve<Counter>()) {}
        Counter& counter;
    };
    c.Bind<Built>()
        .FromSubContainerResolve([](Container& sub) {
            sub.Bind<Counter>().AsSingle();
            sub.Bind<Built>().AsSingle();
        })
        .AsCached();
    // AsCached applies to the outer binding, so repeated requests return the same Built.
    EXPECT_EQ(&c.Resolve<Built>(), &c.Resolve<Built>());
    EXPECT_FALSE(c.HasBinding<Counter>()) << "the sub-container's bindings stay inside it";
}

TEST(ContainerTest, MissingBindingsAndErrors) {
    Container c;
    EXPECT_EQ(c.TryResolve<Counter>(), nullptr);
    EXPECT_FALSE(c.HasBinding<Counter>());
    try {
        c.Resolve<Counter>();
        FAIL() << "expected InvalidOperationError";
    } catch (const InvalidOperationError& e) {
        // The message has to name the type that could not be resolved.
        EXPECT_NE(std::string(e.what()).find("Counter"), std::string::npos) << e.what();
    }

    c.Bind<IGreeter>();
    EXPECT_THROW(c.Resolve<IGreeter>(), InvalidOperationError) << "an interface without To<> has no source";
    // The existing binding blocks a second one even though it cannot produce an object.
    EXPECT_THROW(c.Bind<IGreeter>(), InvalidOperationError) << "a type is bound once per container";
    c.Bind<Counter>().FromMethod([](Container&) -> Counter* { return nullptr; });
    // A method that returns null is an error on Resolve, not a null result.
    EXPECT_THROW(c.Resolve<Counter>(), InvalidOperationError);
    // An empty unique_ptr is refused while binding, before anything asks for the object.
    EXPECT_THROW(c.Bind<Greeter>().FromInstance(std::unique_ptr<Greeter>{}), ArgumentError);
}

struct CycleB;
// Declares its constructor here and defines it below CycleB, because each constructor resolves the
// other type.
struct CycleA {
    explicit CycleA(Container& c);
};
struct CycleB {
    explicit CycleB(Container& c) { c.Resolve<CycleA>(); }
};
CycleA::CycleA(Container& c) {
    c.Resolve<CycleB>();
}

TEST(ContainerTest, CircularDependencyIsReportedWithItsPath) {
    Container c;
    c.Bind<CycleA>().AsSingle();
    c.Bind<CycleB>().AsSingle();
    try {
        c.Resolve<CycleA>();
        FAIL() << "expected CircularDependencyError";
    } catch (const CircularDependencyError& e) {
        // The path repeats the type that closes the loop: CycleA, CycleB, CycleA.
        ASSERT_EQ(e.path().size(), 3u) << e.what();
        EXPECT_NE(e.path()[0].find("CycleA"), std::string::npos);
        EXPECT_NE(e.path()[1].find("CycleB"), std::string::npos);
        EXPECT_NE(e.path()[2].find("CycleA"), std::string::npos);
    }
    // A failed attempt leaves no binding marked as in creation: starting from B reports the cycle from B.
    try {
        c.Resolve<CycleB>();
        FAIL() << "expected CircularDependencyError";
    } catch (const CircularDependencyError& e) {
        ASSERT_EQ(e.path().size(), 3u) << e.what();
        EXPECT_NE(e.path()[0].find("CycleB"), std::string::npos) << e.what();
    }
}

TEST(ContainerTest, TransientSelfDependencyIsCircularToo) {
    struct Self {
        // A transient leaves no finished object to find, so without a check on what is being made
        // this would recurse until the stack ran out.
        explicit Self(Container& c) { c.Resolve<Self>(); }
    };
    Container c;
    c.Bind<Self>();
    EXPECT_THROW(c.Resolve<Self>(), CircularDependencyError);
}

// Records its destruction into a shared log.
struct Tracked {
    Tracked(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    ~Tracked() { _log.push_back(_name); }
    // A reference, so the log must outlive each Tracked; the test declares it outside the
    // container's block for that reason.
    std::vector<std::string>& _log;
    std::string _name;
};
struct TrackedA : Tracked {
    // Gets the log from the container, so the vector has to be bound before this type is resolved.
    explicit TrackedA(Container& c) : Tracked(c.Resolve<std::vector<std::string>>(), "A") {}
};
struct TrackedB : Tracked {
    explicit TrackedB(Container& c) : Tracked(c.Resolve<std::vector<std::string>>(), "B") { c.Resolve<TrackedA>(); }
};

TEST(ContainerTest, DestroysOwnedObjectsNewestFirst) {
    std::vector<std::string> log;
    {
        Container c;
        c.BindInstance(log);
        // The container takes ownership at binding time, which makes this the oldest owned object
        // and the last one destroyed.
        c.Bind<Tracked>().FromInstance(std::make_unique<Tracked>(log, "adopted"));
        c.Bind<TrackedA>().AsSingle();
        c.Bind<TrackedB>().AsSingle();
        c.Resolve<TrackedB>();  // makes A first, inside B's constructor
    }
    // B's constructor finished after A's, so B is the newer.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "adopted"}));
}

TEST(ContainerTest, ChildSurvivingItsParentSeesNoParent) {
    auto parent = std::make_unique<Container>();
    parent->Bind<Counter>().AsSingle();
    Container child(parent.get());
    // Destroys the parent first, the reverse of the usual order; the child must drop its link
    // rather than keep a dangling pointer.
    parent.reset();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.TryResolve<Counter>(), nullptr);
}

struct Started : IInitializable {
    void Initialize() override { ++count; }
    int count = 0;
};

TEST(ContainerTest, NonLazyAndInitializables) {
    Service::instances = 0;
    Container c;
    // NonLazy objects exist once RunInstallers returns, without any Resolve, which the count of 1
    // below shows.
    c.Bind<Service>().AsSingle().NonLazy();
    c.Bind<Started>().AsSingle();
    struct Installing : Installer {
        void InstallBindings(Container& container) override { container.Bind<Counter>().AsSingle(); }
    } installer;
    // RunInstallers takes a sequence of pointers, so the installer stays owned by the test.
    Installer* installers[] = {&installer};
    RunInstallers(c, installers);
    EXPECT_EQ(Service::instances, 1);
    EXPECT_TRUE(c.HasLocalBinding<Counter>());

    auto started = c.ResolveInitializables();
    // Of the three bound types, Started alone implements IInitializable; Service and Counter are
    // left out.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], &c.Resolve<Started>());
}

TEST(ContainerTest, InstallMakesAndKeepsTheInstaller) {
    struct Recording : Installer {
        // Runs inside Install, so IGreeter must be bound before that call.
        explicit Recording(Container& c) : greeter(c.Resolve<IGreeter>()) {}
        // Binds the installer itself, which is valid because the container keeps it after Install
        // returns.
        void InstallBindings(Container& c) override { c.BindInstance(*this); }
        IGreeter& greeter;
    };
    Greeter greeter;
    Container c;
    c.BindInstance<IGreeter>(greeter);
    Recording& installer = c.Install<Recording>();
    EXPECT_EQ(&c.Resolve<Recording>(), &installer);
    EXPECT_EQ(&installer.greeter, &greeter);
}

TEST(ContainerTest, TypeNamesAreReadable) {
    EXPECT_EQ(TypeName<int>(), "int");
    // Checks the ending alone, since compilers spell the unnamed namespace in front of it
    // differently.
    EXPECT_TRUE(TypeName<Counter>().ends_with("::Counter")) << TypeName<Counter>();
    // The first 11 characters are exactly "std::vector"; the template arguments after them are not
    // compared.
    EXPECT_EQ(TypeName<std::vector<int>>().substr(0, 11), "std::vector");
    EXPECT_NE(TypeIdOf<int>(), TypeIdOf<Counter>());
    EXPECT_EQ(TypeIdOf<Counter>(), TypeIdOf<Counter>());
}

}  // namespace
TEST(ContainerOwnTest, SubscriptionsWhoseStreamsEndedAreDroppedSoRepeatedParkingDoesNotGrow) {
    Container project;
    rx::Subject<int> forever;
    project.Own(forever.AsObservable().Subscribe([](const int&) {}));
    for (int load = 0; load < 200; ++load) {
        // Each round stands for one load: its subject fires, completes and goes out of scope, so
        // its subscription is of no further use.
        rx::Subject<rx::Unit> done;
        project.Own(done.AsObservable().Subscribe([](const rx::Unit&) {}));
        done.OnNext(rx::Unit{});
        done.OnCompleted();
    }
    // In all 201 subscriptions were handed over and one is still live. The bound allows some ended
    // ones to linger but rules out growth with the number of loads.
    EXPECT_LE(project.subscriptionCount(), 17u);
    int heard = 0;
    project.Own(forever.AsObservable().Subscribe([&heard](const int&) { ++heard; }));
    forever.OnNext(1);
    EXPECT_EQ(heard, 1) << "live subscriptions stay";
    EXPECT_TRUE(forever.hasObservers());
}

}  // namespace engine::di
