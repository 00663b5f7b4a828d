#pragma once
// The coin page's buy button: it shows the price of the next coin skin and is pressable exactly when a coin skin is
// still unowned and the balance covers the price. With every coin skin owned it shows "-" and its sold-out label.
#include <cstdint>

#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace clackway {

class CoinBalanceSaveData;
class SkinMastersVO;
class SkinSaveData;

class UnlockByCoinButton : public CanvasElement, public engine::di::Injectable {
public:
    // The authored parts: the button and its price text are required; the sold-out label may be absent.
    void setButton(engine::ui::Button* button) noexcept { _button = button; }
    void setPriceText(engine::ui::Text* text) noexcept { _text = text; }
    void setSoldOutLabel(engine::GameObject* label) noexcept { _soldOutLabel = label; }

    std::int32_t requiredCoin() const noexcept { return _requiredCoin; }
    // Writes the amount's decimal digits to the price text.
    void setRequiredCoin(std::int32_t coins);
    bool interactable() const;
    void setInteractable(bool value);

    // Takes the coin and skin records and the catalogue, then refreshes.
    void Inject(engine::di::Container& container) override;
    // Price and pressability from the records as they are now (nothing before injection).
    void Refresh();
    // The button's clicks.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;

private:
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _text = nullptr;
    engine::GameObject* _soldOutLabel = nullptr;
    const CoinBalanceSaveData* _coinBalance = nullptr;
    const SkinSaveData* _skinSave = nullptr;
    const SkinMastersVO* _masters = nullptr;
    std::int32_t _requiredCoin = 0;
};

}  // namespace clackway
