#pragma once
// The screen (the window, or the headless stand-in) of the running engine: its size in pixels, and its display
// scale (pixels per density-independent unit: the phone's scaled density, 1 on a desktop). The desktop window and
// tests set them; canvases follow the size. Without an engine it reads a default phone-sized screen at scale 1.
#include <glm/glm.hpp>

namespace engine::ui {

class Screen {
public:
    static constexpr float DEFAULT_WIDTH = 1080.0f;
    static constexpr float DEFAULT_HEIGHT = 1920.0f;

    static float width();
    static float height();
    static glm::vec2 size();
    // Both positive, else ArgumentOutOfRangeError("width"/"height"); refits every canvas.
    static void SetResolution(float width, float height);
    static float scale();
    // Positive, else ArgumentOutOfRangeError("scale").
    static void SetScale(float scale);
};

}  // namespace engine::ui
