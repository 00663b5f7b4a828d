#pragma once
// A flat plane just in front of the camera's far clip plane that fills the view and shows the theme's background;
// the green-screen debug switch hides it and clears the camera to pure green instead.
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace clackway {

class DebugSettings;
class DefaultLevelThemeMasterVO;
class LevelThemeMasterVO;

class Background : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // How far in front of the far clip plane the plane sits, so it is never clipped.
    static constexpr float FAR_INSET = 0.1f;

    // Authored: the renderer of a flat unit plane on this object, which sits under the camera.
    void setRenderer(engine::MeshRenderer* renderer) { _renderer = renderer; }
    engine::MeshRenderer* renderer() const { return _renderer; }

    // Takes the camera, the level theme, the default theme and DebugSettings.
    void Inject(engine::di::Container& container) override;
    // Sizes and places the plane, gives it its material and follows the green-screen switch.
    void Initialize() override;

private:
    engine::MeshRenderer* _renderer = nullptr;
    engine::Camera* _camera = nullptr;
    const LevelThemeMasterVO* _theme = nullptr;
    const DefaultLevelThemeMasterVO* _defaultTheme = nullptr;
    DebugSettings* _debugSettings = nullptr;
};

}  // namespace clackway
