/*
 * Turns the callback slots of an ad request into observable streams through one shared template.
 * Each public method picks a slot and a converter that packs the slot's arguments into a single
 * value. Making a stream attaches nothing; the handler is added on subscription, and its id is
 * kept so that disposal removes that handler and no other.
 */
#include "game/services/ShowAdRequest.h"

#include <utility>

namespace clackway {

namespace {

// A stream over one slot of the request: each subscription is one handler of the slot, removed on disposal.
// The stream holds the request weakly, so it neither keeps a finished request alive nor touches a freed one.
template <typename T, typename Slot, typename Convert>
engine::rx::Observable<T> SlotStream(const std::shared_ptr<ShowAdRequest>& request, Slot ShowAdRequest::*slot,
                                     Convert convert) {
    std::weak_ptr<ShowAdRequest> weak = request;
    // Runs once per subscriber, so two subscribers to one stream add two handlers with separate
    // ids.
    return engine::rx::Observable<T>::Create([weak, slot, convert](engine::rx::Observer<T> o) {
        auto live = weak.lock();
        // With the request already gone there is nothing to attach or undo, so the observer gets
        // an empty subscription.
        if (!live) return engine::rx::Subscription{};
        // The handler accepts any number of arguments, which lets one template serve slots that
        // report a unit id alone and slots that report a second value with it.
        const platform::HandlerId id =
            ((*live).*slot).Add([o, convert](const auto&... args) { o.OnNext(convert(args...)); });
        return engine::rx::Subscription([weak, slot, id] {
            // The request may have died since the subscription was made; its slot went with it, so
            // there is nothing left to remove.
            if (auto still = weak.lock()) ((*still).*slot).Remove(id);
        });
    });
}

// The converter for slots that carry only a unit id; it returns a copy that outlives the callback.
const auto UNIT_ID = [](const std::string& unitId) { return unitId; };

}  // namespace

engine::rx::Observable<std::string> ShowAdRequestExtensions::OnDisplayedAsObservable(
    const std::shared_ptr<ShowAdRequest>& request) {
    return SlotStream<std::string>(request, &ShowAdRequest::OnDisplayed, UNIT_ID);
}

engine::rx::Observable<std::string> ShowAdRequestExtensions::OnClickedAsObservable(
    const std::shared_ptr<ShowAdRequest>& request) {
    return SlotStream<std::string>(request, &ShowAdRequest::OnClicked, UNIT_ID);
}

engine::rx::Observable<std::string> ShowAdRequestExtensions::OnHiddenAsObservable(
    const std::shared_ptr<ShowAdRequest>& request) {
    return SlotStream<std::string>(request, &ShowAdRequest::OnHidden, UNIT_ID);
}

engine::rx::Observable<AdFailure> ShowAdRequestExtensions::OnFailedToDisplayAsObservable(
    const std::shared_ptr<ShowAdRequest>& request) {
    return SlotStream<AdFailure>(request, &ShowAdRequest::OnFailedToDisplay,
                                 [](const std::string& unitId, std::int32_t code) {
                                     // Filled by position, so the order must match the fields of
                                     // AdFailure: unit "a" with code 3 gives unitId "a" and
                                     // errorCode 3.
                                     return AdFailure{unitId, code};
                                 });
}

engine::rx::Observable<AdRewardReceived> ShowAdRequestExtensions::OnReceivedRewardAsObservable(
    const std::shared_ptr<ShowAdRequest>& request) {
    return SlotStream<AdRewardReceived>(request, &ShowAdRequest::OnReceivedReward,
                                        [](const std::string& unitId, const AdReward& reward) {
                                            return AdRewardReceived{unitId, reward};
                                        });
}

}  // namespace clackway
