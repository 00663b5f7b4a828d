/*
 * Fits a plane to the camera's view at the far distance, gives it a material, and lets the debug
 * switch choose between the plane and a green clear colour. Initialize uses what Inject stored, so
 * injection comes first; without a renderer it stops after placing the plane.
 */
#include "game/levels/Background.h"

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void Background::Inject(engine::di::Container& container) {
    _camera = &container.Resolve<engine::Camera>();
    _theme = &container.Resolve<LevelThemeMasterVO>();
    _defaultTheme = &container.Resolve<DefaultLevelThemeMasterVO>();
    _debugSettings = &container.Resolve<DebugSettings>();
}

void Background::Initialize() {
    if (_camera == nullptr) return;
    const float far = _camera->farClipPlane();
    // Twice the distance times the tangent of half the angle, with 0.017453292 turning degrees
    // into radians. A 60 degree view with a far distance of 100 gives about 115.5.
    const float h = 2.0f * far * std::tan(_camera->fieldOfView() * 0.5f * 0.017453292f);
    transform().setLocalPosition({0.0f, 0.0f, far - FAR_INSET});
    transform().setLocalScale({h, h, 1.0f});
    if (_renderer == nullptr) return;
    _renderer->setSharedMaterial(_theme->background() ? _theme->background() : _defaultTheme->background());

    engine::MeshRenderer* renderer = _renderer;
    engine::Camera* camera = _camera;
    Own(_debugSettings->EnableGreenback().Subscribe([renderer, camera](const bool& greenback) {
        renderer->setEnabled(!greenback);
        if (!renderer->enabled()) camera->setBackgroundColor(engine::Color::Green());
    }));
}

}  // namespace clackway
