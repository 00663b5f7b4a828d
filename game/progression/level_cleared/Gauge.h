#pragma once
// The fill bar of the skin-point gauge: a fraction 0..1 shown as the fill amount of its image.
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Image;
}

namespace clackway {

class Gauge : public CanvasElement {
public:
    Gauge() = default;
    explicit Gauge(engine::ui::Image* image) : _image(image) {}

    // The filled image (wired by the scene builder).
    void setImage(engine::ui::Image* image);
    engine::ui::Image* image() const { return _image; }

    float percentage() const { return _percentage; }
    // Clamped to 0..1 (NaN counts as 0); the image's fill amount follows.
    void setPercentage(float value);

    // 0..1, NaN as 0.
    static float Clamp01(float value);

private:
    engine::ui::Image* _image = nullptr;
    float _percentage = 0.0f;
};

}  // namespace clackway
