#pragma once
// The game scene's header bar (level number, skin-shop button, haptics switch): shown while the debug switch
// EnableHeaderUI is on, following it live.
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"

namespace clackway {

class DebugSettings;

class Header final : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Takes the project's DebugSettings.
    void Inject(engine::di::Container& container) override;
    // Shows or hides the header with the switch's current value and every change of it.
    void Initialize() override;

private:
    const DebugSettings* _debugSettings = nullptr;
};

}  // namespace clackway
