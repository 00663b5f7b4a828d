#pragma once
// The ads kit's request object, and streams over its five notification slots. Subscribing to a stream adds a
// handler to the slot and disposing the subscription removes it; the streams never complete by themselves.
// A stream made for a request that has since been dropped by everyone emits nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "platform/ShowAdRequest.h"

namespace clackway {

using ShowAdRequest = platform::ShowAdRequest;
using AdReward = platform::AdReward;

// An advert unit id with the error code of a failed display.
struct AdFailure {
    std::string unitId;
    std::int32_t errorCode = 0;
};

// An advert unit id with the reward it earned.
struct AdRewardReceived {
    std::string unitId;
    AdReward reward;
};

class ShowAdRequestExtensions {
public:
    // Unit ids of the advert's impressions.
    [[nodiscard]] static engine::rx::Observable<std::string> OnDisplayedAsObservable(
        const std::shared_ptr<ShowAdRequest>& request);
    // Unit ids of the player's taps on the advert.
    [[nodiscard]] static engine::rx::Observable<std::string> OnClickedAsObservable(
        const std::shared_ptr<ShowAdRequest>& request);
    // Unit ids of the advert's closing.
    [[nodiscard]] static engine::rx::Observable<std::string> OnHiddenAsObservable(
        const std::shared_ptr<ShowAdRequest>& request);
    [[nodiscard]] static engine::rx::Observable<AdFailure> OnFailedToDisplayAsObservable(
        const std::shared_ptr<ShowAdRequest>& request);
    [[nodiscard]] static engine::rx::Observable<AdRewardReceived> OnReceivedRewardAsObservable(
        const std::shared_ptr<ShowAdRequest>& request);
};

}  // namespace clackway
