#pragma once
// The switch for UI pointer events: events are delivered only while an EventSystem is enabled and active (the
// first enabled one is current). Disabling it locks the UI; the raw pointer state is still polled.
#include "engine/core/Component.h"

namespace engine::ui {

class EventSystem final : public engine::Component {
public:
    static constexpr int DEFAULT_DRAG_THRESHOLD = 10;

    EventSystem() = default;

    // The event system that delivers events now, or null.
    static EventSystem* current();

    // Pixels the pointer must move from its press position before a drag begins; negative counts as 0.
    int pixelDragThreshold() const noexcept { return _pixelDragThreshold; }
    void setPixelDragThreshold(int pixels) noexcept { _pixelDragThreshold = pixels > 0 ? pixels : 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int _pixelDragThreshold = DEFAULT_DRAG_THRESHOLD;
};

}  // namespace engine::ui
