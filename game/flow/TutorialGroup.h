#pragma once
// The tutorial hint of the game scene: shown at the start of a run, hidden at the first input, and never shown
// while the debug switch EnableGuideUI is off.
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"

namespace clackway {

class DebugSettings;

class TutorialGroup final : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Takes the project's DebugSettings.
    void Inject(engine::di::Container& container) override;
    // Toggles with the switch's current value, then again on every change of it.
    void Initialize() override;

    // Shown when flag and the switch are both on; hidden otherwise.
    void Toggle(bool flag);
    // Unconditional.
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

private:
    const DebugSettings* _debugSettings = nullptr;
};

}  // namespace clackway
