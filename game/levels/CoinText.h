#pragma once
// A coin number that counts: it starts at the saved balance, and UpdateText counts it from one amount to
// another. Callers save the balance themselves.
#include <cstdint>

#include "engine/di/Injectable.h"
#include "engine/tween/Tween.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Text;
}

namespace clackway {

class CoinText : public CanvasElement, public engine::di::Injectable {
public:
    void setText(engine::ui::Text* text) { _text = text; }
    // Seconds of one count.
    float duration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    // The shown number; writing it writes its decimal digits.
    std::int32_t num() const { return _num; }
    void setNum(std::int32_t value);

    // Shows the saved coin balance (CoinBalanceSaveData).
    void Inject(engine::di::Container& container) override;
    void OnDestroy() override;

    // Stops a running count where it is and counts from `before` to `after` over `duration` in game time.
    void UpdateText(std::int32_t before, std::int32_t after);

private:
    engine::ui::Text* _text = nullptr;
    float _duration = 0.8f;
    std::int32_t _num = 0;
    engine::tween::Tween _count;
};

}  // namespace clackway
