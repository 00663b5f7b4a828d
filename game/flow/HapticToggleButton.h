#pragma once
// The header's haptics switch: two buttons, one shown while haptics are on and one while they are off. Clicks on
// either invert the switch once per frame, however many arrive in it. The value is not saved: every load of the
// game scene starts again from the authored starting value.
#include "engine/di/IInitializable.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Button;
}

namespace clackway {

class HapticToggleButton final : public CanvasElement, public engine::di::IInitializable {
public:
    // The buttons shown while on and while off (wired by the scene builder).
    void setOnButton(engine::ui::Button& button) noexcept { _onButton = &button; }
    void setOffButton(engine::ui::Button& button) noexcept { _offButton = &button; }
    // The authored starting value, applied at Initialize (no effect on the buttons before it).
    void setStartsOn(bool isOn) noexcept { _isOn = isOn; }

    // Applies the starting value, then listens to both buttons.
    void Initialize() override;

    bool isOn() const noexcept { return _isOn; }
    // Stores the value, shows the matching button, hides the other and sets the class-wide haptics switch.
    void setIsOn(bool isOn);

private:
    engine::ui::Button* _onButton = nullptr;
    engine::ui::Button* _offButton = nullptr;
    bool _isOn = true;
};

}  // namespace clackway
