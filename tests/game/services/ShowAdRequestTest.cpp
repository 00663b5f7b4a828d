/*
 * Checks the functions that turn the event slots of an advert request into observable streams.
 * Subscribing adds one handler to the matching slot, invoking the slot passes the event on, and
 * disposing removes the handler. Streams and subscriptions may also outlive the request they came
 * from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/ShowAdRequest.h"

namespace clackway {
namespace {

TEST(ShowAdRequestExtensions, EachSubscriptionIsOneHandlerOfItsSlot) {
    auto request = std::make_shared<ShowAdRequest>();
    std::vector<std::string> seen;
    bool completed = false;
    auto displayed = ShowAdRequestExtensions::OnDisplayedAsObservable(request).Subscribe(
        [&](const std::string& unit) { seen.push_back("displayed " + unit); }, [&] { completed = true; });
    auto clicked = ShowAdRequestExtensions::OnClickedAsObservable(request).Subscribe(
        [&](const std::string& unit) { seen.push_back("clicked " + unit); });
    auto hidden = ShowAdRequestExtensions::OnHiddenAsObservable(request).Subscribe(
        [&](const std::string& unit) { seen.push_back("hidden " + unit); });
    // Slots with two arguments arrive as one value that carries both. Invoking this one with "u"
    // and 42 is seen as "failed u 42".
    auto failed = ShowAdRequestExtensions::OnFailedToDisplayAsObservable(request).Subscribe(
        [&](const AdFailure& f) { seen.push_back("failed " + f.unitId + " " + std::to_string(f.errorCode)); });
    auto rewarded =
        ShowAdRequestExtensions::OnReceivedRewardAsObservable(request).Subscribe([&](const AdRewardReceived& r) {
            seen.push_back("reward " + r.unitId + " " + r.reward.label + " " + std::to_string(r.reward.amount));
        });
    // Counts the handlers in the slot itself, so a subscription that registered twice would show
    // here.
    EXPECT_EQ(request->OnDisplayed.size(), 1u);

    request->OnDisplayed.Invoke("u");
    request->OnClicked.Invoke("u");
    request->OnReceivedReward.Invoke("u", AdReward{"Coins", 3});
    request->OnFailedToDisplay.Invoke("u", 42);
    request->OnHidden.Invoke("u");
    // Displayed is invoked a second time to show that a handler stays after its first event, which
    // brings the list to six entries.
    request->OnDisplayed.Invoke("u");
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed u", "clicked u", "reward u Coins 3", "failed u 42", "hidden u",
                                              "displayed u"}));
    EXPECT_FALSE(completed) << "the streams never complete by themselves";

    displayed.Dispose();
    EXPECT_EQ(request->OnDisplayed.size(), 0u);
    // With the handler gone the invocation reaches nobody, so the count stays at six.
    request->OnDisplayed.Invoke("u");
    EXPECT_EQ(seen.size(), 6u);
}

TEST(ShowAdRequestExtensions, OutlivingTheRequestIsHarmless) {
    auto request = std::make_shared<ShowAdRequest>();
    // The stream is made while the request is alive and kept beyond it. Neither disposing the old
    // subscription nor making a new one may touch the destroyed slot.
    const auto stream = ShowAdRequestExtensions::OnHiddenAsObservable(request);
    auto subscription = stream.Subscribe([](const std::string&) {});
    request.reset();
    subscription.Dispose();  // the slot has gone with the request
    int calls = 0;
    // Subscribing this late still gives a usable subscription, one that simply has no events to
    // deliver.
    auto late = stream.Subscribe([&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace clackway
