/*
 * Copies the ad facade's readiness into a reactive property on each pass of a polling routine, and
 * sets the button and the waiting indicator from it. Start launches the routine, so until then the
 * property stays false and a pending ShowAdAsync stream has nothing to wake it.
 */
#include "game/services/RewardBasedVideoAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace clackway {

AdManager& RewardBasedVideoAdButton::adManager() const {
    return _adManager ? *_adManager : AdManager::Instance();
}

// Applies the change at once using the last polled readiness, rather than leaving the button stale
// until the next poll.
void RewardBasedVideoAdButton::setInteractable(bool value) {
    _interactable = value;
    if (_button) _button->setInteractable(_interactable && isLoaded());
}

engine::rx::Observable<engine::rx::Unit> RewardBasedVideoAdButton::OnClickAsObservable() const {
    if (!_button) return engine::rx::Observable<engine::rx::Unit>::Never();
    return _button->OnClickAsObservable();
}

engine::rx::Observable<bool> RewardBasedVideoAdButton::ShowAdAsync() const {
    // The facade is chosen when the stream is made, so a later setAdManager does not affect it,
    // and the facade must outlive the stream.
    AdManager* manager = &adManager();
    // Take(1) limits each subscription to one showing, even if readiness later drops and returns.
    return _isLoaded.AsObservable().Where([](bool loaded) { return loaded; }).Take(1).SelectMany([manager](bool) {
        return manager->ShowRewardBasedVideoAdAsync();
    });
}

bool RewardBasedVideoAdButton::IsRewardBasedVideoAdLoaded() const {
    return adManager().IsRewardBasedVideoAdLoaded();
}

// Unlike ShowAdAsync, this asks the facade straight away, ready or not.
engine::rx::Observable<bool> RewardBasedVideoAdButton::ShowRewardBasedVideoAdAsync() const {
    return adManager().ShowRewardBasedVideoAdAsync();
}

void RewardBasedVideoAdButton::Start() {
    StartRoutine(PollCoroutine());
}

engine::Routine RewardBasedVideoAdButton::PollCoroutine() {
    for (;;) {
        Refresh();
        // Zero seconds of real time: one frame, also while the time scale is 0.
        co_await engine::WaitForSecondsRealtime(0.0f);
    }
}

void RewardBasedVideoAdButton::Refresh() {
    _isLoaded.setValue(adManager().IsRewardBasedVideoAdLoaded());
    const bool loaded = isLoaded();
    if (_button) _button->setInteractable(_interactable && loaded);
    if (_waitingIndicator) _waitingIndicator->SetActive(!loaded);
}

}  // namespace clackway
