/*
 * Gives the UI and the cameras of the loaded scenes the screen's pixel size. SetSize updates the
 * UI at once and marks the cameras as out of date, as a scene load does; the next OnInput then
 * updates them, so several changes between two calls cost one pass.
 */
#include "engine/window/ScreenSync.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine::window {

ScreenSync::ScreenSync(Engine& engine) : _engine(engine) {
    _sceneLoaded = engine.sceneManager().sceneLoaded().Subscribe([this](const std::string&) { _dirty = true; });
}

ScreenSync& ScreenSync::Install(Engine& engine) {
    if (ScreenSync* existing = engine.GetSystem<ScreenSync>()) return *existing;
    return engine.AddSystem<ScreenSync>(engine);
}

void ScreenSync::SetSize(glm::ivec2 pixels, float displayScale) {
    if (pixels.x <= 0) throw ArgumentOutOfRangeError("width");
    if (pixels.y <= 0) throw ArgumentOutOfRangeError("height");
    // Written as a negation so that NaN is refused too.
    if (!(displayScale > 0.0f)) throw ArgumentOutOfRangeError("displayScale");
    if (pixels == _size && displayScale == _displayScale) return;
    _size = pixels;
    _displayScale = displayScale;
    ui::UiSystem& ui = ui::UiSystem::Install(_engine);
    ui.SetScreenSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
    ui.setDisplayScale(displayScale);
    _dirty = true;
}

void ScreenSync::OnInput() {
    if (_dirty) ApplyToCameras();
}

void ScreenSync::ApplyToCameras() {
    _dirty = false;
    // No size has been set yet. Dropping the mark loses nothing, since the first SetSize sets it
    // again.
    if (_size.x <= 0) return;
    _engine.sceneManager().ForEachLoadedScene([this](Scene& scene) {
        scene.ForEachObject([this](GameObject& object) {
            if (object.isDestroyed()) return;
            for (Camera* camera : object.GetComponents<Camera>())
                if (camera->pixelWidth() != _size.x || camera->pixelHeight() != _size.y)
                    camera->setPixelSize(_size.x, _size.y);
        });
    });
}

}  // namespace engine::window
