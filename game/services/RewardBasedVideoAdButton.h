#pragma once
// An overlay button that plays a rewarded video. Every frame of real time (also while the time scale is 0) it
// asks the ads facade whether one is ready: the button is pressable exactly when `interactable` and `isLoaded`
// hold, and the waiting indicator shows exactly while none is ready.
#include "engine/routine/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace clackway {

class AdManager;

class RewardBasedVideoAdButton : public CanvasElement {
public:
    // The authored references: the button and the waiting indicator (either may be absent).
    void setButton(engine::ui::Button* button) { _button = button; }
    void setWaitingIndicator(engine::GameObject* waitingIndicator) { _waitingIndicator = waitingIndicator; }
    engine::ui::Button* button() const { return _button; }
    engine::GameObject* waitingIndicator() const { return _waitingIndicator; }
    // The facade asked; AdManager::Instance() unless set (tests).
    void setAdManager(AdManager* adManager) { _adManager = adManager; }

    // Whether the caller allows pressing; the button is pressable only when this and isLoaded hold.
    bool interactable() const { return _interactable; }
    void setInteractable(bool value);

    // A rewarded video is ready (false until the first poll).
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsLoaded() const { return _isLoaded.AsReadOnly(); }
    bool isLoaded() const { return _isLoaded.value(); }

    // The button's clicks (never emits without a button).
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;
    // Waits for the first moment a rewarded video is ready (now if it is), plays it, and emits whether it paid.
    [[nodiscard]] engine::rx::Observable<bool> ShowAdAsync() const;
    bool IsRewardBasedVideoAdLoaded() const;
    [[nodiscard]] engine::rx::Observable<bool> ShowRewardBasedVideoAdAsync() const;

    void Start() override;

private:
    AdManager& adManager() const;
    engine::Routine PollCoroutine();
    void Refresh();

    engine::ui::Button* _button = nullptr;
    engine::GameObject* _waitingIndicator = nullptr;
    AdManager* _adManager = nullptr;
    bool _interactable = true;
    engine::rx::ReactiveProperty<bool> _isLoaded{false};
};

}  // namespace clackway
