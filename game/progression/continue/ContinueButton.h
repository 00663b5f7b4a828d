#pragma once
// The continue offer's advert button with its countdown ring: clickable only while a rewarded advert is loaded;
// the ring's fill shows the fraction of the offer's time left, counted in real time.
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"
#include "game/progression/continue/ContinueSettings.h"

namespace engine::ui {
class Image;
}

namespace clackway {

class RewardBasedVideoAdButton;

class ContinueButton final : public CanvasElement, public engine::di::Injectable {
public:
    ContinueButton(RewardBasedVideoAdButton& button, engine::ui::Image& frameMask)
        : _button(button), _frameMask(frameMask) {}

    // Takes the ContinueSettings.
    void Inject(engine::di::Container& container) override;
    // For a scene built without a container.
    void Construct(const ContinueSettings& continueSettings) { _continueSettings = continueSettings; }

    RewardBasedVideoAdButton& button() const { return _button; }
    engine::ui::Image& frameMask() const { return _frameMask; }
    const ContinueSettings& continueSettings() const { return _continueSettings; }

    // Fraction of the countdown left, 0..1; setting clamps (NaN counts as 0) and fills the ring.
    float timeScale() const noexcept { return _timeScale; }
    void setTimeScale(float value);

    // Whether a rewarded advert is loaded.
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsLoadedAd() const;
    // Clicks on the advert button.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;
    // Waits until an advert is loaded, shows it, emits once whether the reward was earned.
    [[nodiscard]] engine::rx::Observable<bool> ShowAdAsync() const;

    // The countdown over limitTimeSec real seconds: subscribing starts it on this button, it emits once and
    // completes in the first frame the ring reaches 0; disposing the subscription cancels it.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> CountdownAsync();

private:
    engine::Routine CountdownCoroutine(engine::rx::Observer<engine::rx::Unit> observer);

    RewardBasedVideoAdButton& _button;
    engine::ui::Image& _frameMask;
    ContinueSettings _continueSettings;
    float _timeScale = 1.0f;
};

}  // namespace clackway
