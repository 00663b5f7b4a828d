/*
 * Forwards the claim's loaded state, clicks and advert to one rewarded-advert button, and enables
 * a light's animator while an advert is loaded. Setup has to run before Awake and before the
 * forwarding calls, which go straight through the pointer it stores.
 */
#include "game/progression/level_cleared/ClaimButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {

void ClaimButton::Setup(RewardBasedVideoAdButton& adButton, engine::anim::Animator* lightAnimator) {
    _adButton = &adButton;
    _lightAnimator = engine::Weak<engine::anim::Animator>(lightAnimator);
}

const engine::rx::ReadOnlyReactiveProperty<bool>& ClaimButton::IsLoaded() const {
    return _adButton->IsLoaded();
}

bool ClaimButton::isLoaded() const {
    return _adButton->isLoaded();
}

engine::rx::Observable<engine::rx::Unit> ClaimButton::OnClickAsObservable() const {
    return _adButton->OnClickAsObservable();
}

engine::rx::Observable<bool> ClaimButton::ShowAdAsync() const {
    return _adButton->ShowAdAsync();
}

void ClaimButton::Awake() {
    if (!_adButton) {
        engine::Log::Error("ClaimButton '{}' has no advert button", name());
        return;
    }
    // The handler captures its own weak handle, so a light that was never wired is simply skipped
    // on each change.
    engine::Weak<engine::anim::Animator> light = _lightAnimator;
    _adButton->IsLoaded()
        .Subscribe([light](const bool& loaded) {
            if (engine::anim::Animator* animator = light.get()) animator->setEnabled(loaded);
        })
        .AddTo(*this);
}

}  // namespace clackway
