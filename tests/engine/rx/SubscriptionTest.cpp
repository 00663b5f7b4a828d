/*
 * Follows who owns a subscription and when its end callback runs. Counters raised by the callbacks
 * show that each runs once, whether through Dispose, destruction, assignment or a group.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"

using engine::rx::CompositeSubscription;
using engine::rx::Subject;
using engine::rx::Subscription;

namespace {
// Shows that AddTo works with a type of one's own that offers Own(Subscription).
struct FakeOwner {
    std::vector<Subscription> owned;
    void Own(Subscription s) { owned.push_back(std::move(s)); }
};
}  // namespace

TEST(Subscription, EndsOnDestructionOnceAndMovesOwnership) {
    int disposed = 0;
    {
        Subscription a([&] { ++disposed; });
        Subscription b = std::move(a);
        // Moving leaves the source ended, so its destruction does not run the callback a second
        // time.
        EXPECT_TRUE(a.isDisposed());
        EXPECT_FALSE(b.isDisposed());
        b.Dispose();
        b.Dispose();
        EXPECT_EQ(disposed, 1);
        // The old b was already disposed, so this adds nothing. The next assignment ends a live
        // one, making 2, and leaving the scope ends the last, making 3.
        b = Subscription([&] { ++disposed; });
        b = Subscription([&] { ++disposed; });  // assignment ends the previous one
        EXPECT_EQ(disposed, 2);
    }
    EXPECT_EQ(disposed, 3);
    EXPECT_TRUE(Subscription{}.isDisposed());
}

TEST(Subscription, AddToHandsItToTheOwner) {
    Subject<int> subject;
    int seen = 0;
    {
        FakeOwner owner;
        subject.Subscribe([&](const int&) { ++seen; }).AddTo(owner);
        subject.OnNext(1);
        EXPECT_EQ(owner.owned.size(), 1u);
    }
    subject.OnNext(2);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(subject.hasObservers());
}

TEST(CompositeSubscription, ClearKeepsItUsableDisposeEndsLaterAdditions) {
    int disposed = 0;
    CompositeSubscription group;
    group.Add(Subscription([&] { ++disposed; }));
    Subscription([&] { ++disposed; }).AddTo(group);
    EXPECT_EQ(group.count(), 2u);
    // Ends the members but leaves the group open, so the next one added stays alive.
    group.Clear();
    EXPECT_EQ(disposed, 2);
    group.Add(Subscription([&] { ++disposed; }));
    EXPECT_EQ(group.count(), 1u);
    group.Dispose();
    EXPECT_EQ(disposed, 3);
    // After Dispose the group keeps nothing: a new member is ended as it is added.
    group.Add(Subscription([&] { ++disposed; }));
    EXPECT_EQ(disposed, 4);
    EXPECT_EQ(group.count(), 0u);
}

TEST(CompositeSubscription, AMemberMayDisposeTheGroupWhileItIsBeingDisposed) {
    CompositeSubscription group;
    int disposed = 0;
    group.Add(Subscription([&] {
        ++disposed;
        // Re-enters Dispose from within the group's own disposal; the total of 2 shows that no
        // member ends twice or is left out.
        group.Dispose();
    }));
    group.Add(Subscription([&] { ++disposed; }));
    group.Dispose();
    EXPECT_EQ(disposed, 2);
}
