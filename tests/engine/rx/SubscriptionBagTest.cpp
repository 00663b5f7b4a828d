/*
 * Checks that a bag of subscriptions stays small while ended ones pass through it, and that its
 * destruction ends the members in reverse order of adding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/Subject.h"
#include "engine/rx/SubscriptionBag.h"

namespace {

using engine::rx::Subject;
using engine::rx::SubscriptionBag;

TEST(SubscriptionBag, DropsEndedSubscriptionsAsMoreArriveAndKeepsLiveOnes) {
    SubscriptionBag bag;
    Subject<int> live;
    int heard = 0;
    bag.Add(live.Subscribe([&heard](const int&) { ++heard; }));
    for (int i = 0; i < 1000; ++i) {
        Subject<int> shortLived;
        bag.Add(shortLived.Subscribe([](const int&) {}));
        shortLived.OnCompleted();
    }
    // 1001 subscriptions were added and one is live, so a size below 40 shows that adding also
    // clears out ended ones.
    EXPECT_LT(bag.size(), 40u);
    live.OnNext(1);
    EXPECT_EQ(heard, 1);
}

TEST(SubscriptionBag, DisposesNewestFirst) {
    std::vector<int> order;
    {
        SubscriptionBag bag;
        for (int i = 0; i < 3; ++i) bag.Add(engine::rx::Subscription([&order, i] { order.push_back(i); }));
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

}  // namespace
