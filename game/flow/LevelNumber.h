#pragma once
// Writes the number of the level being played (its index + 1) into a text field.
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Text;
}

namespace clackway {

class LevelVO;

class LevelNumber final : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The text field the number goes into (wired by the scene builder).
    void setText(engine::ui::Text& text) noexcept { _text = &text; }

    // Takes the scene's LevelVO.
    void Inject(engine::di::Container& container) override;
    // Writes the level number in decimal digits.
    void Initialize() override;

private:
    engine::ui::Text* _text = nullptr;
    const LevelVO* _level = nullptr;
};

}  // namespace clackway
