/*
 * Counts by tweening an integer whose steps all go through setNum, which keeps the stored number
 * and the text equal.
 */
#include "game/levels/CoinText.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/progression/CoinBalanceSaveData.h"

namespace clackway {

void CoinText::setNum(std::int32_t value) {
    _num = value;
    if (_text) _text->setText(std::to_string(value));
}

void CoinText::Inject(engine::di::Container& container) {
    setNum(container.Resolve<CoinBalanceSaveData>().balance().value());
}

void CoinText::OnDestroy() {
    _count.Kill();
}

void CoinText::UpdateText(std::int32_t before, std::int32_t after) {
    // Two running counts would both write the number, so the old one ends first.
    _count.Kill();
    _count = engine::tween::To([before] { return before; }, [this](int value) { setNum(value); }, after, _duration)
                 .SetLink(*this);
}

}  // namespace clackway
