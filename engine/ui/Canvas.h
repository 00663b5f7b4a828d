#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen size divided by its
// scale factor (set by a CanvasScaler on the same object, else by setScaleFactor), and world coordinates below it
// are screen pixels. Canvases with a higher sorting order lie on top; among equal orders, the later enabled one.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

class Canvas final : public engine::Component {
public:
    enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    Canvas();

    RenderMode renderMode() const noexcept { return _renderMode; }
    // World-space canvases keep their Transform and receive no pointer events (they need a camera to be hit).
    void setRenderMode(RenderMode mode);
    int sortingOrder() const noexcept { return _sortingOrder; }
    void setSortingOrder(int order) noexcept { _sortingOrder = order; }
    float scaleFactor() const noexcept { return _scaleFactor; }
    // Positive, else ArgumentOutOfRangeError("scaleFactor"); a CanvasScaler on the object overrides it.
    void setScaleFactor(float factor);
    // No Canvas above it.
    bool isRootCanvas() const;
    bool receivesPointerEvents() const { return _renderMode != RenderMode::WorldSpace && isRootCanvas(); }

    RectTransform& rectTransform() const { return *_rect; }
    // Fits the canvas to the current screen and scale factor (done on enable and when either changes).
    void ApplyLayout();

    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* _rect;
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
};

}  // namespace engine::ui
