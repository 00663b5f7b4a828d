#pragma once
// The level-cleared scene's coin claim: a rewarded-advert button with a light effect that plays exactly while an
// advert is ready.
#include "engine/core/Weak.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine::anim {
class Animator;
}

namespace clackway {

class RewardBasedVideoAdButton;

class ClaimButton : public CanvasElement {
public:
    // The advert button and the light effect's animator (wired by the scene builder; the light may be absent).
    void Setup(RewardBasedVideoAdButton& adButton, engine::anim::Animator* lightAnimator);

    RewardBasedVideoAdButton& adButton() const { return *_adButton; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsLoaded() const;
    bool isLoaded() const;
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;
    // Waits until an advert is ready, shows it and emits once whether it earned its reward.
    [[nodiscard]] engine::rx::Observable<bool> ShowAdAsync() const;

    // Starts following the loaded state with the light.
    void Awake() override;

private:
    RewardBasedVideoAdButton* _adButton = nullptr;
    engine::Weak<engine::anim::Animator> _lightAnimator;
};

}  // namespace clackway
