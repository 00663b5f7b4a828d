#pragma once
// Fits a canvas scaler to the phone's shape when injected: tall phones keep the layout's width, the others its
// height. The same rule serves the scene installer that also publishes the canvas size.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/di/Injectable.h"

namespace engine::ui {
class CanvasScaler;
}

namespace clackway {

class CanvasScalerAdjuster final : public engine::Component, public engine::di::Injectable {
public:
    // Height over width above which a screen counts as tall (matched by width).
    static constexpr float TALL_SCREEN_RATIO = 1.8f;
    static constexpr float MATCH_WIDTH = 0.0f;
    static constexpr float MATCH_HEIGHT = 1.0f;

    // The scaler's match weight for a screen of this size in pixels.
    static float MatchFor(glm::vec2 screenSize);
    // Sets the scaler's match weight for the current screen.
    static void Adjust(engine::ui::CanvasScaler& scaler);

    // The scaler to adjust (wired by the scene builder).
    void setCanvasScaler(engine::ui::CanvasScaler* scaler) noexcept { _canvasScaler = scaler; }
    engine::ui::CanvasScaler* canvasScaler() const noexcept { return _canvasScaler; }

    // Adjusts the wired scaler; without one it logs and does nothing.
    void Inject(engine::di::Container& container) override;

private:
    engine::ui::CanvasScaler* _canvasScaler = nullptr;
};

}  // namespace clackway
