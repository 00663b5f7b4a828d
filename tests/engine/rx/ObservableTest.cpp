/*
 * Drives streams by hand through subjects and factory functions, then checks the values,
 * completions and errors that reach the subscriber. A test subscribes, often through a Recorder,
 * before it sends anything, because a Subject passes on only what arrives after subscribing.
 * Delivery happens inside the sending call, so each effect can be asserted on the next line.
 * Checks of hasObservers on a source show whether an operator let go of it once the result had
 * ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/AsyncSubject.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

using engine::rx::AsyncSubject;
using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Pair;
using engine::rx::Subject;
using engine::rx::Subscription;
using engine::rx::Unit;

namespace {
// Records what a stream delivered.
template <typename T>
struct Recorder {
    std::vector<T> values;
    int completed = 0;
    Subscription sub;
    // Members are built in declaration order, so values and completed exist before sub, whose
    // Subscribe call may already deliver, as Return does. The callbacks hold this, so a Recorder
    // has to stay at one address while it is subscribed.
    explicit Recorder(const Observable<T>& source)
        : sub(source.Subscribe([this](const T& v) { values.push_back(v); }, [this] { ++completed; })) {}
};
}  // namespace

TEST(Observable, FactoriesEmitAndComplete) {
    Recorder<int> ret(Observable<int>::Return(4));
    EXPECT_EQ(ret.values, (std::vector<int>{4}));
    EXPECT_EQ(ret.completed, 1);
    // A source that completes within Subscribe gives back a subscription that has already ended.
    EXPECT_TRUE(ret.sub.isDisposed());

    Recorder<int> empty(Observable<int>::Empty());
    EXPECT_TRUE(empty.values.empty());
    EXPECT_EQ(empty.completed, 1);

    Recorder<int> never(Observable<int>::Never());
    EXPECT_EQ(never.completed, 0);
    EXPECT_FALSE(never.sub.isDisposed());

    int produced = 0, ended = 0;
    // The function runs anew for each subscription while produced is shared, so a gets 1 and b
    // gets 2. The Subscription it returns runs its callback when the Recorder leaves scope, even
    // though the stream never completed.
    auto created = Observable<int>::Create([&](Observer<int> o) {
        o.OnNext(++produced);
        return Subscription([&] { ++ended; });
    });
    {
        Recorder<int> a(created);
        Recorder<int> b(created);
        EXPECT_EQ(a.values, (std::vector<int>{1}));
        EXPECT_EQ(b.values, (std::vector<int>{2}));
    }
    EXPECT_EQ(ended, 2);
}

TEST(Observable, ValueOperatorsOnOneStream) {
    Subject<int> s;
    Recorder<int> where(s.Where([](int v) { return v % 2 == 0; }));
    Recorder<std::string> select(s.Select([](int v) { return std::to_string(v); }));
    Recorder<int> skip(s.Skip(2));
    Recorder<int> scan(s.Scan(0, [](int acc, int v) { return acc + v; }));
    Recorder<int> distinct(s.DistinctUntilChanged());
    // The -1 is delivered while subscribing, before the subject has sent anything.
    Recorder<int> start(s.StartWith(-1));
    Recorder<Unit> unit(s.AsUnit());
    std::vector<int> done;
    Recorder<int> tapped(s.Do([&](int v) { done.push_back(v); }));
    std::vector<std::pair<int, int>> pairs;
    auto pairSub = s.Pairwise().Subscribe([&](const Pair<int>& p) { pairs.emplace_back(p.previous, p.current); });

    for (int v : {1, 2, 2, 3}) s.OnNext(v);

    EXPECT_EQ(where.values, (std::vector<int>{2, 2}));
    EXPECT_EQ(select.values, (std::vector<std::string>{"1", "2", "2", "3"}));
    EXPECT_EQ(skip.values, (std::vector<int>{2, 3}));
    // The seed 0 is not emitted itself; the totals are 0+1=1, 1+2=3, 3+2=5 and 5+3=8.
    EXPECT_EQ(scan.values, (std::vector<int>{1, 3, 5, 8}));
    EXPECT_EQ(distinct.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(start.values, (std::vector<int>{-1, 1, 2, 2, 3}));
    EXPECT_EQ(unit.values.size(), 4u);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(tapped.values, done);
    // The first value has no predecessor and gives nothing, so four values make three pairs.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {2, 3}}));
}

TEST(Observable, EachSubscriptionHasItsOwnOperatorState) {
    Subject<int> s;
    // This only describes the chain. The running total belongs to a subscription: a counts 5 and
    // then 5+1=6, while b joins after the 5 and starts from the seed, giving 0+1=1.
    auto sum = s.Scan(0, [](int acc, int v) { return acc + v; });
    Recorder<int> a(sum);
    s.OnNext(5);
    Recorder<int> b(sum);
    s.OnNext(1);
    EXPECT_EQ(a.values, (std::vector<int>{5, 6}));
    EXPECT_EQ(b.values, (std::vector<int>{1}));
}

TEST(Observable, TakeCompletesAndEndsTheUpstreamConnection) {
    Subject<int> s;
    Recorder<int> take(s.Take(2));
    s.OnNext(1);
    EXPECT_TRUE(s.hasObservers());
    // The second value fills the quota: it is delivered, the stream completes and the subject
    // loses its observer, so the 3 reaches nobody.
    s.OnNext(2);
    s.OnNext(3);
    EXPECT_EQ(take.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(take.completed, 1);
    EXPECT_FALSE(s.hasObservers());

    // With nothing to take, completion comes on subscribing and does not wait for a value.
    Recorder<int> none(s.Take(0));
    EXPECT_EQ(none.completed, 1);
    EXPECT_FALSE(s.hasObservers());
}

TEST(Observable, DoOnCompletedRunsBeforeTheSubscriberCompletes) {
    std::vector<std::string> order;
    // Return emits and completes inside Subscribe, so order is already filled when the call
    // returns.
    auto sub = Observable<int>::Return(1)
                   .DoOnCompleted([&] { order.push_back("do"); })
                   .Subscribe([](const int&) {}, [&] { order.push_back("done"); });
    EXPECT_EQ(order, (std::vector<std::string>{"do", "done"}));
}

TEST(Observable, MergeInterleavesAndCompletesAfterAllSources) {
    Subject<int> a, b;
    Recorder<int> merged(Observable<int>::Merge(a, b));
    a.OnNext(1);
    b.OnNext(2);
    // One finished source does not end the merge; b can still deliver its 3.
    a.OnCompleted();
    b.OnNext(3);
    EXPECT_EQ(merged.completed, 0);
    b.OnCompleted();
    EXPECT_EQ(merged.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(merged.completed, 1);

    // The first source satisfies Take(1) while Merge is still connecting its list, so the 2 from
    // the last source must not slip through. Here a has already completed.
    Recorder<int> firstOfMerge(
        Observable<int>::Merge({Observable<int>::Return(1), a, Observable<int>::Return(2)}).Take(1));
    EXPECT_EQ(firstOfMerge.values, (std::vector<int>{1}));
}

TEST(Observable, WhenAllEmitsOnceWithLastValuesWhenAllComplete) {
    Subject<int> a, b;
    std::vector<std::vector<int>> results;
    int completed = 0;
    auto sub = Observable<int>::WhenAll({a, b}).Subscribe([&](const std::vector<int>& v) { results.push_back(v); },
                                                          [&] { ++completed; });
    a.OnNext(1);
    a.OnNext(2);
    b.OnNext(9);
    a.OnCompleted();
    EXPECT_TRUE(results.empty());
    b.OnCompleted();
    ASSERT_EQ(results.size(), 1u);
    // Results follow the order of the source list, and a source contributes its last value: the 2
    // replaced the 1 sent by a, giving {2, 9}.
    EXPECT_EQ(results[0], (std::vector<int>{2, 9}));
    EXPECT_EQ(completed, 1);

    Subject<Unit> u1, u2;
    int units = 0;
    // With Unit the result is a single Unit and not a vector. Neither u1 nor u2 sends a value, so
    // completion alone is enough to count as done.
    auto unitSub =
        Observable<Unit>::WhenAll({u1, u2, Observable<Unit>::Return(Unit{})}).Subscribe([&](const Unit&) { ++units; });
    u2.OnCompleted();
    u1.OnCompleted();
    EXPECT_EQ(units, 1);

    int empties = 0;
    // An empty list has nothing to wait for and emits while subscribing.
    auto emptySub = Observable<Unit>::WhenAll({}).Subscribe([&](const Unit&) { ++empties; });
    EXPECT_EQ(empties, 1);
}

TEST(Observable, WhenAllFailsOnTheFirstError) {
    Subject<int> a, b;
    int errors = 0;
    // Neither a result nor a completion may follow the error, so both of those callbacks fail the
    // test.
    auto sub = Observable<int>::WhenAll({a, b}).Subscribe([](const std::vector<int>&) { FAIL(); },
                                                          [&](std::exception_ptr) { ++errors; }, [] { FAIL(); });
    a.OnError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(errors, 1);
    // The error from a also drops the connection to b, which had neither failed nor completed.
    EXPECT_FALSE(b.hasObservers());
}

TEST(Observable, TakeUntilStopsAtTheFirstSignal) {
    Subject<int> s;
    Subject<Unit> stop;
    Recorder<int> r(s.TakeUntil(stop));
    s.OnNext(1);
    // The signal completes the result, and both the source and the signal stream are released.
    stop.OnNext(Unit{});
    s.OnNext(2);
    EXPECT_EQ(r.values, (std::vector<int>{1}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(s.hasObservers());
    EXPECT_FALSE(stop.hasObservers());

    // Here the signal fires during subscription, so the result completes at once and no observer
    // may remain on s.
    Recorder<int> already(s.TakeUntil(Observable<int>::Return(0)));
    EXPECT_EQ(already.completed, 1);
    EXPECT_FALSE(s.hasObservers());
}

TEST(Observable, ConcatRunsSourcesOneAfterAnother) {
    Subject<int> a, b;
    Recorder<int> r(a.Concat(b));
    b.OnNext(0);  // not yet subscribed
    a.OnNext(1);
    EXPECT_FALSE(b.hasObservers());
    // The completion of a is what subscribes to b. The 0 sent earlier is lost, since a subject
    // does not replay values.
    a.OnCompleted();
    EXPECT_TRUE(b.hasObservers());
    b.OnNext(2);
    b.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.completed, 1);

    Subject<int> c;
    // The first source finishes inside Subscribe, so c is already connected when the call returns
    // and its 2 is heard.
    Recorder<int> sync(Observable<int>::Return(1).Concat(c));
    c.OnNext(2);
    EXPECT_EQ(sync.values, (std::vector<int>{1, 2}));
    // Disposing has to reach the source that is running now, the second one, and not just the
    // first.
    sync.sub.Dispose();
    EXPECT_FALSE(c.hasObservers());
}

TEST(Observable, SelectManyMergesInnerStreams) {
    Subject<int> outer;
    Subject<std::string> innerA, innerB;
    Recorder<std::string> r(
        outer.SelectMany([&](int v) { return v == 0 ? innerA.AsObservable() : innerB.AsObservable(); }));
    outer.OnNext(0);
    outer.OnNext(1);
    innerB.OnNext("b");
    innerA.OnNext("a");
    // The end of the outer stream is not enough: both inner streams are open, and the result
    // completes when the later one, innerB, ends.
    outer.OnCompleted();
    innerA.OnCompleted();
    EXPECT_EQ(r.completed, 0);
    innerB.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(r.completed, 1);
}

TEST(Observable, RepeatResubscribesAndStopsOnAnEmptySynchronousSource) {
    // Return completes synchronously, so the repetition happens within one Subscribe call, and
    // Take(3) is what stops it.
    Recorder<int> taken(Observable<int>::Return(7).Repeat().Take(3));
    EXPECT_EQ(taken.values, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(taken.completed, 1);

    // A source that completes at once without a value would repeat endlessly, so Repeat completes
    // instead.
    Recorder<int> empty(Observable<int>::Empty().Repeat());
    EXPECT_EQ(empty.completed, 1);

    // An asynchronous source is subscribed again each time it completes.
    Subject<int> round;
    int subscriptions = 0;
    auto counted = Observable<int>::Create([&](Observer<int> o) {
        ++subscriptions;
        return round.Take(1).Subscribe(o);
    });
    Recorder<int> rounds(counted.Repeat());
    round.OnNext(1);
    round.OnNext(2);
    EXPECT_EQ(rounds.values, (std::vector<int>{1, 2}));
    // The first subscription plus one after each of the two finished rounds makes 3. The third is
    // still waiting on round until it is disposed below.
    EXPECT_EQ(subscriptions, 3);
    rounds.sub.Dispose();
    EXPECT_FALSE(round.hasObservers());
}

TEST(Observable, ErrorsPassThroughOperators) {
    Subject<int> s;
    std::exception_ptr got;
    auto sub = s.Where([](int) { return true; })
                   .Select([](int v) { return v; })
                   .Take(5)
                   .Subscribe([](const int&) {}, [&](std::exception_ptr e) { got = e; }, [] {});
    // No value was sent before, so the handler at the end of the chain sees the error alone,
    // carried through each operator.
    s.OnError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(got);
}

TEST(AsyncSubject, DeliversTheResultAlsoToLateSubscribers) {
    AsyncSubject<int> result;
    Recorder<int> early(result);
    // A value sent with OnNext is held back. SetResult then delivers its own 2 and completes, so
    // the 1 is never seen.
    result.OnNext(1);
    EXPECT_TRUE(early.values.empty());
    result.SetResult(2);
    EXPECT_EQ(early.values, (std::vector<int>{2}));
    EXPECT_EQ(early.completed, 1);
    // The result is kept after completion, so a late subscriber gets both the value and the
    // completion while subscribing.
    Recorder<int> late(result.AsObservable());
    EXPECT_EQ(late.values, (std::vector<int>{2}));
    EXPECT_EQ(late.completed, 1);
    EXPECT_TRUE(result.isCompleted());
}
