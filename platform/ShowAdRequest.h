#pragma once
// One showing of an advert, handed to the ads kit: the kit reports what becomes of the advert through these five
// notification slots, each holding any number of handlers. The kit keeps the request until it has finished with it.
#include <cstdint>
#include <string>

#include "platform/HandlerList.h"

namespace platform {

// What a rewarded advert pays: a label and an amount.
struct AdReward {
    std::string label;
    std::int32_t amount = 0;
};

struct ShowAdRequest {
    // The advert appeared (an impression); argument: the advert unit id.
    HandlerList<std::string> OnDisplayed;
    // The player tapped the advert; argument: the advert unit id.
    HandlerList<std::string> OnClicked;
    // The advert was closed; argument: the advert unit id.
    HandlerList<std::string> OnHidden;
    // The advert failed to appear; arguments: the advert unit id and the kit's error code.
    HandlerList<std::string, std::int32_t> OnFailedToDisplay;
    // A rewarded advert earned its reward; arguments: the advert unit id and the reward.
    HandlerList<std::string, AdReward> OnReceivedReward;
};

}  // namespace platform
