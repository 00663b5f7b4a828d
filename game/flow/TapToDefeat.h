#pragma once
// The tap-to-topple prompt of the goal sequence: a tappable area and its text. Hidden until the level run loop
// shows it; the debug switch EnableTapToDefeat shows or hides only the text, on its later changes.
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui

namespace clackway {

class DebugSettings;

class TapToDefeat final : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The prompt's text and the tappable area (wired by the scene builder).
    void setText(engine::ui::Text& text) noexcept { _text = &text; }
    void setGraphic(engine::ui::Graphic& graphic) noexcept { _graphic = &graphic; }

    // Takes the project's DebugSettings.
    void Inject(engine::di::Container& container) override;
    // Hides the prompt; then follows the switch's later changes with the text.
    void Initialize() override;

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // One unit per pointer click on the tappable area; completes when the area is destroyed.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;

private:
    engine::ui::Text* _text = nullptr;
    engine::ui::Graphic* _graphic = nullptr;
    const DebugSettings* _debugSettings = nullptr;
};

}  // namespace clackway
