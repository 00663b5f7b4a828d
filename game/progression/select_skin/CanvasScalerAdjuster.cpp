/*
 * Picks a canvas scaler's match weight from the screen's height-to-width ratio and applies it, on
 * injection or through the static Adjust.
 */
#include "game/progression/select_skin/CanvasScalerAdjuster.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace clackway {

float CanvasScalerAdjuster::MatchFor(glm::vec2 screenSize) {
    const float ratio = screenSize.y / screenSize.x;
    // 1080 x 1920 gives about 1.78 and matches height; 1080 x 2340 gives about 2.17 and matches
    // width.
    return ratio > TALL_SCREEN_RATIO ? MATCH_WIDTH : MATCH_HEIGHT;
}

void CanvasScalerAdjuster::Adjust(engine::ui::CanvasScaler& scaler) {
    scaler.setMatchWidthOrHeight(MatchFor(engine::ui::Screen::size()));
}

void CanvasScalerAdjuster::Inject(engine::di::Container&) {
    if (!_canvasScaler) {
        engine::Log::Warning("CanvasScalerAdjuster on '{}' has no canvas scaler to adjust", name());
        return;
    }
    Adjust(*_canvasScaler);
}

}  // namespace clackway
