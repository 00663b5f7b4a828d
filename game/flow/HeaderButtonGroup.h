#pragma once
// The row of extra header buttons; hidden from the start of every level.
#include "engine/di/IInitializable.h"
#include "game/flow/CanvasElement.h"

namespace clackway {

class HeaderButtonGroup final : public CanvasElement, public engine::di::IInitializable {
public:
    // Hides the group.
    void Initialize() override { SetVisible(false); }
};

}  // namespace clackway
