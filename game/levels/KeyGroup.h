#pragma once
// The key slots of the game scene: shows the saved key count as filled slots and fills one more, with a heavy
// haptic tap, for every key picked. Hidden on levels without keys.
#include <cstdint>
#include <vector>

#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Button;
}
namespace engine::di {
class SignalBus;
}

namespace clackway {

class Environments;
class SkinSaveData;

class KeyGroup : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The slot buttons, in order (what an editor would wire).
    void SetSlots(std::vector<engine::ui::Button*> slots);
    const std::vector<engine::ui::Button*>& slots() const { return _slots; }

    // Filled slots; writing clamps to 0..number of slots and makes slot i interactable (shown filled) exactly
    // when i < count.
    std::int32_t count() const { return _count; }
    void setCount(std::int32_t value);

    // Takes Environments, EnableKeyVO if bound, SkinSaveData and the signal bus.
    void Inject(engine::di::Container& container) override;
    // Hides the slots on a level without keys; otherwise shows the saved count and counts every key picked.
    void Initialize() override;

private:
    Environments* _environments = nullptr;
    SkinSaveData* _skinSaveData = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    bool _keysEnabled = false;
    std::vector<engine::ui::Button*> _slots;
    std::int32_t _count = 0;
};

}  // namespace clackway
