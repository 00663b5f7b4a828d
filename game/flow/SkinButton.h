#pragma once
// The header's skin-shop button, there only before the player first steers. Its exclamation mark is dropped when
// nothing is left to buy with coins or the saved balance cannot pay for the next coin skin. A click opens the shop,
// replacing every scene; further clicks are ignored until that opening has finished.
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine::di {
class SignalBus;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace clackway {

class CoinBalanceSaveData;
class DebugSettings;
class SelectSkinSceneLoader;
class SkinMastersVO;
class SkinSaveData;

class SkinButton : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The button and its exclamation mark (wired by the scene builder).
    void setButton(engine::ui::Button& button) noexcept { _button = &button; }
    void setExclamationMark(engine::ui::Image& mark) noexcept { _exclamationMark = &mark; }

    // Takes DebugSettings, SkinMastersVO, CoinBalanceSaveData, SkinSaveData and the signal bus; the
    // SelectSkinSceneLoader when bound.
    void Inject(engine::di::Container& container) override;
    // Follows EnableSkinButton, settles the exclamation mark, listens to clicks and hides at the level's start.
    void Initialize() override;

    // True from a click until the shop's opening has finished.
    bool isOpening() const noexcept { return _opening; }

protected:
    // Opens the skin shop as the only scene; emits once and completes when it is open.
    [[nodiscard]] virtual engine::rx::Observable<engine::rx::Unit> OpenSkinShopAsync();

private:
    void OnClick();
    // Whether the mark has to go: every coin skin owned, or the balance below the next coin price.
    bool NothingToBuy() const;

    engine::ui::Button* _button = nullptr;
    engine::ui::Image* _exclamationMark = nullptr;
    const DebugSettings* _debugSettings = nullptr;
    const SkinMastersVO* _skinMasters = nullptr;
    const CoinBalanceSaveData* _coinBalance = nullptr;
    const SkinSaveData* _skinSave = nullptr;
    SelectSkinSceneLoader* _selectSkinSceneLoader = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    // Keeps the opening of the shop going after this button's scene has gone.
    engine::di::Container* _loadOwner = nullptr;
    // The running opening of the shop, ended with the button.
    engine::rx::Subscription _openSubscription;
    bool _opening = false;
    bool _levelStarted = false;
};

}  // namespace clackway
