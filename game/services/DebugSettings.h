#pragma once
// Debug switches for testing and recording footage. One instance lives in the project container; readers take the
// current value or subscribe to the read-only property, which delivers the current value first and then every
// change, synchronously on the writer's thread.
#include <cstdint>

#include "engine/rx/ReactiveProperty.h"

namespace clackway {

class DebugSettings {
public:
    // 0 or less: each level uses the theme its index selects; n > 0: theme (n - 1) modulo the theme count.
    const engine::rx::ReadOnlyReactiveProperty<std::int32_t>& LevelThemeNumber() const {
        return _levelThemeNumber.AsReadOnly();
    }
    std::int32_t levelThemeNumber() const { return _levelThemeNumber.value(); }
    void setLevelThemeNumber(std::int32_t value) { _levelThemeNumber.setValue(value); }

    // On: the background is hidden and the camera clears to pure green.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableGreenback() const { return _enableGreenback.AsReadOnly(); }
    bool enableGreenback() const { return _enableGreenback.value(); }
    void setEnableGreenback(bool value) { _enableGreenback.setValue(value); }

    // Shows or hides the game scene's header.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableHeaderUI() const { return _enableHeaderUI.AsReadOnly(); }
    bool enableHeaderUI() const { return _enableHeaderUI.value(); }
    void setEnableHeaderUI(bool value) { _enableHeaderUI.setValue(value); }

    // Off: the tutorial hint is never shown.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableGuideUI() const { return _enableGuideUI.AsReadOnly(); }
    bool enableGuideUI() const { return _enableGuideUI.value(); }
    void setEnableGuideUI(bool value) { _enableGuideUI.setValue(value); }

    // Shows or hides the skin-shop button.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableSkinButton() const {
        return _enableSkinButton.AsReadOnly();
    }
    bool enableSkinButton() const { return _enableSkinButton.value(); }
    void setEnableSkinButton(bool value) { _enableSkinButton.setValue(value); }

    // Off: the steering arrow in front of the player domino is never shown.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableGuideArrow() const {
        return _enableGuideArrow.AsReadOnly();
    }
    bool enableGuideArrow() const { return _enableGuideArrow.value(); }
    void setEnableGuideArrow(bool value) { _enableGuideArrow.setValue(value); }

    // Shows or hides the text of the tap-to-topple prompt.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableTapToDefeat() const {
        return _enableTapToDefeat.AsReadOnly();
    }
    bool enableTapToDefeat() const { return _enableTapToDefeat.value(); }
    void setEnableTapToDefeat(bool value) { _enableTapToDefeat.setValue(value); }

    // Shows or hides the level-cleared scene's texts and counters.
    const engine::rx::ReadOnlyReactiveProperty<bool>& EnableLevelClearedUI() const {
        return _enableLevelClearedUI.AsReadOnly();
    }
    bool enableLevelClearedUI() const { return _enableLevelClearedUI.value(); }
    void setEnableLevelClearedUI(bool value) { _enableLevelClearedUI.setValue(value); }

private:
    engine::rx::ReactiveProperty<std::int32_t> _levelThemeNumber{0};
    engine::rx::ReactiveProperty<bool> _enableGreenback{false};
    engine::rx::ReactiveProperty<bool> _enableHeaderUI{true};
    engine::rx::ReactiveProperty<bool> _enableGuideUI{true};
    engine::rx::ReactiveProperty<bool> _enableSkinButton{true};
    engine::rx::ReactiveProperty<bool> _enableGuideArrow{true};
    engine::rx::ReactiveProperty<bool> _enableTapToDefeat{true};
    engine::rx::ReactiveProperty<bool> _enableLevelClearedUI{true};
};

}  // namespace clackway
