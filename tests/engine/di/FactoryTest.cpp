/*
 * Checks that a factory combines a container with arguments given at each Create call, either
 * through the product's constructor or through a supplied method.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/di/Container.h"
#include "engine/di/Factory.h"

namespace engine::di {
namespace {

struct Label {
    // The container comes first and the runtime arguments follow, so Create("a") yields prefix ">
    // " and text "a".
    Label(Container& c, std::string text) : prefix(c.Resolve<std::string>()), text(std::move(text)) {}
    std::string prefix;
    std::string text;
};

struct Plain : Injectable {
    explicit Plain(int v) : value(v) {}
    // Keeps the address so the test can tell which container did the injecting.
    void Inject(Container& c) override { injected = &c; }
    int value;
    Container* injected = nullptr;
};

TEST(FactoryTest, CreatesWithContainerAndRuntimeArguments) {
    std::string prefix = "> ";
    Container c;
    c.BindInstance(prefix);
    c.Bind<Factory<Label, std::string>>().AsSingle();

    auto& factory = c.Resolve<Factory<Label, std::string>>();
    auto a = factory.Create("a");
    auto b = factory.Create("b");
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->prefix + a->text, "> a");
    EXPECT_EQ(b->text, "b");

    Factory<Plain, int> plain(c);
    auto p = plain.Create(4);
    EXPECT_EQ(p->value, 4);
    EXPECT_EQ(p->injected, &c) << "an Injectable made without the container is injected";
}

TEST(FactoryTest, MethodFactory) {
    Container c;
    // The method replaces construction: 5 goes in and a Plain holding 10 comes out.
    Factory<Plain, int> doubled(c, [](Container&, int v) { return std::make_unique<Plain>(v * 2); });
    EXPECT_EQ(doubled.Create(5)->value, 10);
    // A method that returns null makes Create throw, so callers don't receive an empty pointer.
    Factory<Plain, int> broken(c, [](Container&, int) { return std::unique_ptr<Plain>{}; });
    EXPECT_THROW(broken.Create(1), InvalidOperationError);
}

}  // namespace
}  // namespace engine::di
