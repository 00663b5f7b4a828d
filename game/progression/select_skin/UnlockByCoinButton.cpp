/*
 * Works out the buy button's whole state from the saved coin balance, the saved skins and the skin
 * catalogue. Inject fetches the three and calls Refresh; nothing here listens for changes, so
 * Refresh has to be called again after the balance or the owned skins change.
 */
#include "game/progression/select_skin/UnlockByCoinButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {

void UnlockByCoinButton::setRequiredCoin(std::int32_t coins) {
    _requiredCoin = coins;
    if (_text) _text->setText(std::to_string(coins));
}

bool UnlockByCoinButton::interactable() const {
    return _button && _button->interactable();
}

void UnlockByCoinButton::setInteractable(bool value) {
    if (_button) _button->setInteractable(value);
}

void UnlockByCoinButton::Inject(engine::di::Container& container) {
    _coinBalance = &container.Resolve<CoinBalanceSaveData>();
    _skinSave = &container.Resolve<SkinSaveData>();
    _masters = &container.Resolve<SkinMastersVO>();
    Refresh();
}

void UnlockByCoinButton::Refresh() {
    // A page injects before the buttons below it; the button's own injection refreshes it then.
    if (!_skinSave) return;
    // Sold out is settled first and returns early, which leaves _requiredCoin at its last value.
    const bool soldOut = _skinSave->HasAllSkins(_masters->coinUnlockables());
    if (_soldOutLabel) _soldOutLabel->SetActive(soldOut);
    if (soldOut) {
        if (_text) _text->setText("-");
        setInteractable(false);
        return;
    }
    // Has to precede the comparison below, which reads the price stored here. A balance equal to
    // the price is enough.
    setRequiredCoin(SkinMasterVO::CalcRouletteCost(_skinSave->rouletteCount()));
    setInteractable(_coinBalance->balance().value() >= _requiredCoin);
}

engine::rx::Observable<engine::rx::Unit> UnlockByCoinButton::OnClickAsObservable() const {
    // A stream that never emits lets callers subscribe without checking for a button.
    if (!_button) return engine::rx::Observable<engine::rx::Unit>::Never();
    return _button->OnClickAsObservable();
}

}  // namespace clackway
