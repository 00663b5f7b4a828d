/*
 * Fits a root screen-space canvas to the screen and keeps it registered with the UiSystem while it
 * is enabled. The setters and OnEnable end in ApplyLayout, which takes the factor from a
 * CanvasScaler on the same object if there is one and then writes the rectangle and transform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Canvas::Canvas() : _rect(&RectTransform::On(gameObject())) {}

void Canvas::setRenderMode(RenderMode mode) {
    _renderMode = mode;
    ApplyLayout();
}

void Canvas::setScaleFactor(float factor) {
    // Written as a negation so that NaN is rejected too.
    if (!(factor > 0.0f)) throw ArgumentOutOfRangeError("scaleFactor");
    _scaleFactor = factor;
    ApplyLayout();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ApplyLayout() {
    if (_renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    const glm::vec2 screen = Screen::size();
    if (auto* scaler = GetComponent<CanvasScaler>()) _scaleFactor = scaler->ComputeScaleFactor(screen);
    _rect->setPivot(glm::vec2(0.5f));
    // A 1920x1080 screen at factor 2 gives a 960x540 rectangle, which the local scale of 2 brings
    // back to 1920x1080 pixels.
    _rect->setSizeDelta(screen / _scaleFactor);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(glm::vec3(_scaleFactor));
    _rect->setAnchoredPosition(screen * 0.5f);
}

void Canvas::OnEnable() {
    if (Engine* engine = Engine::Current()) UiSystem::Install(*engine).Register(*this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    if (UiSystem* system = UiSystem::Current()) system->Unregister(*this);
}

}  // namespace engine::ui
