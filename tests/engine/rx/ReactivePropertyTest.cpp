/*
 * Checks a value holder that is also a stream: subscribing delivers the current value at once, and
 * later sets reach the subscribers only when the value differs. The tests collect what arrives in
 * a vector, so the value given on subscribe is the first entry unless an operator removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"

using engine::rx::ReactiveProperty;
using engine::rx::ReadOnlyReactiveProperty;

TEST(ReactiveProperty, GivesCurrentValueOnSubscribeThenOnlyChanges) {
    ReactiveProperty<int> property(3);
    std::vector<int> seen;
    auto sub = property.Subscribe([&](const int& v) { seen.push_back(v); });
    property.setValue(3);
    property.setValue(4);
    property.setValue(4);
    // Setting an equal value is silent, but this call notifies regardless, which accounts for the
    // second 4 in seen.
    property.SetValueAndForceNotify(4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(property.value(), 4);
}

TEST(ReactiveProperty, ReadOnlyViewSharesValueAndStream) {
    ReactiveProperty<std::string> property("a");
    const ReadOnlyReactiveProperty<std::string>& view = property.AsReadOnly();
    // A copy of the view stays tied to the same property: it reports the later "b" and streams it
    // too.
    ReadOnlyReactiveProperty<std::string> copy = view;
    std::vector<std::string> seen;
    auto sub = copy.AsObservable().Subscribe([&](const std::string& v) { seen.push_back(v); });
    property.setValue("b");
    EXPECT_EQ(view.value(), "b");
    EXPECT_EQ(copy.value(), "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(ReactiveProperty, FirstTakesTheCurrentValueAndLeavesNoSubscriber) {
    ReactiveProperty<int> property(7);
    std::vector<int> seen;
    int completed = 0;
    // The current 7 satisfies First during Subscribe, so the subscription has already ended when
    // it is returned and the 8 goes unheard.
    auto sub = property.First().Subscribe([&](const int& v) { seen.push_back(v); }, [&] { ++completed; });
    property.setValue(8);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(property.hasObservers());
    EXPECT_TRUE(sub.isDisposed());
}

TEST(ReactiveProperty, WaitingForAValueCompletesWhenItArrives) {
    ReactiveProperty<bool> ready(false);
    int completed = 0;
    auto sub = ready.Where([](bool v) { return v; }).First().Subscribe([](const bool&) {}, [&] { ++completed; });
    // The initial false is filtered out, so First is still waiting and stays connected.
    EXPECT_TRUE(ready.hasObservers());
    ready.setValue(true);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ready.hasObservers());
}

TEST(ReactiveProperty, SubscriberMaySetTheValueAndDisposeItself) {
    ReactiveProperty<int> property(0);
    std::vector<int> seen;
    engine::rx::Subscription self;
    // Skip(1) drops the current 0. Otherwise the callback would run inside Subscribe, before self
    // held the subscription it is to dispose.
    self = property.Skip(1).Subscribe([&](const int& v) {
        seen.push_back(v);
        self.Dispose();
        // This runs while 1 is still being handed out and before watcher, which subscribed later,
        // has had its turn.
        property.setValue(v + 1);
    });
    auto watcher = property.Subscribe([&](const int& v) { seen.push_back(100 + v); });
    property.setValue(1);
    EXPECT_EQ(property.value(), 2);
    // The watcher sees the newest value once, not the stale one after it.
    EXPECT_EQ(seen, (std::vector<int>{100, 1, 102}));
}
