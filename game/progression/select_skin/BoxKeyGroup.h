#pragma once
// The shop's key slots: as many lit as the player holds keys for the chest room.
#include <vector>

#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"
#include "game/flow/SwitchItem.h"

namespace clackway {

class BoxKeyGroup : public CanvasElement, public engine::di::Injectable {
public:
    // The slots in order (wired by the layout).
    void setSlots(std::vector<BoxKeySwitchItem*> slots) { _slots = std::move(slots); }
    const std::vector<BoxKeySwitchItem*>& slots() const noexcept { return _slots; }

    // Lights slot i exactly when i is below the saved key count.
    void Inject(engine::di::Container& container) override;

private:
    std::vector<BoxKeySwitchItem*> _slots;
};

}  // namespace clackway
