/*
 * Mirrors the key count in a row of buttons, using their interactable state as the filled look.
 * Initialize takes the starting count from the save data; after that each GetKeySignal adds one to
 * the count held here, without reading the save again.
 */
#include "game/levels/KeyGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "game/flow/GetKeySignal.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/Environments.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/TapticEngine.h"

namespace clackway {

void KeyGroup::SetSlots(std::vector<engine::ui::Button*> slots) {
    _slots = std::move(slots);
    // Applies the count to the new buttons and lowers it if there are fewer of them. Slots must be
    // set before Initialize: with none, any count clamps to 0.
    setCount(_count);
}

void KeyGroup::setCount(std::int32_t value) {
    const auto slotCount = static_cast<std::int32_t>(_slots.size());
    // With 3 slots, a value of 5 becomes 3, so further keys leave the row full.
    _count = std::clamp(value, 0, slotCount);
    for (std::int32_t i = 0; i < slotCount; ++i)
        if (engine::ui::Button* slot = _slots[static_cast<std::size_t>(i)]) slot->setInteractable(i < _count);
}

void KeyGroup::Inject(engine::di::Container& container) {
    _environments = &container.Resolve<Environments>();
    // Only the presence of the binding matters; its contents are not read.
    _keysEnabled = container.TryResolve<EnableKeyVO>() != nullptr;
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _signalBus = &container.Resolve<engine::di::SignalBus>();
}

void KeyGroup::Initialize() {
    if (_environments == nullptr) return;
    // The stage's keys exist once it is built; building runs once, whoever asks first.
    _environments->Initialize();
    if (!_keysEnabled || _environments->keys().empty()) {
        gameObject().SetActive(false);
        return;
    }
    setCount(_skinSaveData->keyCount());
    Own(_signalBus->Subscribe<GetKeySignal>([this](const GetKeySignal&) {
        TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactHeavy);
        setCount(_count + 1);
    }));
}

}  // namespace clackway
