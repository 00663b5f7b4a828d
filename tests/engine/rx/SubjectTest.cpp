/*
 * Exercises the list of subscribers in a subject, mainly while it is being walked: callbacks
 * dispose subscriptions, add new ones, emit again or destroy the subject in the middle of OnNext.
 * Subscribers are called in the order they subscribed, and the expected sequences rest on that.
 * The remaining tests cover what happens after completion, an error or the end of the subject.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/rx/Subject.h"

using engine::rx::Subject;
using engine::rx::Subscription;

TEST(Subject, DeliversToEverySubscriberInOrderUntilDisposed) {
    Subject<int> subject;
    std::vector<int> a, b;
    auto subA = subject.Subscribe([&](const int& v) { a.push_back(v); });
    auto subB = subject.Subscribe([&](const int& v) { b.push_back(v); });
    subject.OnNext(1);
    subA.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(a, (std::vector<int>{1}));
    EXPECT_EQ(b, (std::vector<int>{1, 2}));
    EXPECT_TRUE(subject.hasObservers());
    subB.Dispose();
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Subject, SubscriberMayDisposeItselfOrALaterOneDuringEmission) {
    Subject<int> subject;
    std::vector<int> first, second, third;
    Subscription subFirst, subSecond, subThird;
    subFirst = subject.Subscribe([&](const int& v) {
        first.push_back(v);
        subFirst.Dispose();
        // The second subscriber comes later in the walk, so ending it here keeps even the value 1
        // from it. The third must not be skipped although two entries before it have ended.
        subSecond.Dispose();
    });
    subSecond = subject.Subscribe([&](const int& v) { second.push_back(v); });
    subThird = subject.Subscribe([&](const int& v) { third.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(third, (std::vector<int>{1, 2}));
}

TEST(Subject, SubscribersAddedDuringEmissionMissTheInFlightValue) {
    Subject<int> subject;
    // Holds the new subscriptions; a discarded Subscription ends at once and would never hear the
    // second value.
    std::vector<Subscription> added;
    std::vector<int> late;
    auto sub = subject.Subscribe([&](const int&) {
        // Enough new subscribers to make the list reallocate during the walk.
        for (int i = 0; i < 8; ++i) added.push_back(subject.Subscribe([&](const int& v) { late.push_back(v); }));
    });
    subject.OnNext(1);
    EXPECT_TRUE(late.empty());
    // Ended before the next value so that no further eight are added; the eight from the first
    // emission each record the 2.
    sub.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(late.size(), 8u);
}

TEST(Subject, SubscriberMayDestroyTheSubjectDuringEmission) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    auto a = subject->Subscribe([&](const int&) {
        ++calls;
        // Destroys the subject while its own OnNext is still running, so the rest of that call
        // cannot rely on the subject being alive.
        subject.reset();
    });
    auto b = subject->Subscribe([&](const int&) { ++calls; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    // Whether b still hears the value is left open: 1 and 2 calls both pass.
    EXPECT_GE(calls, 1);
    // Both subscriptions outlive the subject, and disposing them afterwards has to do no harm.
    a.Dispose();
    b.Dispose();
}

TEST(Subject, ReentrantEmissionReachesEveryone) {
    Subject<int> subject;
    std::vector<int> seen;
    auto a = subject.Subscribe([&](const int& v) {
        // The nested call delivers 2 to everyone before the outer walk moves on to b with the 1,
        // so b sees 2 first.
        if (v == 1) subject.OnNext(2);
    });
    auto b = subject.Subscribe([&](const int& v) { seen.push_back(v); });
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST(Subject, CompletionReachesCurrentAndLaterSubscribers) {
    Subject<int> subject;
    int completed = 0;
    auto a = subject.Subscribe([](const int&) {}, [&] { ++completed; });
    subject.OnCompleted();
    // Ignored, since the subject has completed.
    subject.OnNext(5);
    // A subscriber that arrives after completion is told so immediately and gets no values, which
    // brings completed to 2.
    auto b = subject.Subscribe([](const int&) { FAIL(); }, [&] { ++completed; });
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Subject, ErrorsReachHandlersAndUnhandledOnesAreRethrown) {
    Subject<int> subject;
    std::exception_ptr got;
    auto a = subject.Subscribe([](const int&) {}, [&](std::exception_ptr e) { got = e; }, [] {});
    subject.OnError(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_TRUE(got);

    Subject<int> other;
    auto b = other.Subscribe([](const int&) {});
    // This subscriber gave no error handler, so the error comes out of OnError at the sender.
    EXPECT_THROW(other.OnError(std::make_exception_ptr(std::runtime_error("boom"))), std::runtime_error);
}

TEST(Subject, DestroyingTheSubjectLeavesSubscriptionsSafeToDispose) {
    Subscription sub;
    {
        Subject<int> subject;
        sub = subject.Subscribe([](const int&) {});
    }
    // The end of the subject does not mark the subscription as ended; that takes its own Dispose.
    EXPECT_FALSE(sub.isDisposed());
    sub.Dispose();
    EXPECT_TRUE(sub.isDisposed());
}
