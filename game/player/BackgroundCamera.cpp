/*
 * Shows and hides one camera by switching its game object on and off, and forwards the background
 * colour straight to that camera without keeping a copy here.
 */
#include "game/player/BackgroundCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace clackway {

void BackgroundCamera::Show(std::optional<engine::Color> color) {
    if (color) _camera.setBackgroundColor(*color);
    _camera.gameObject().SetActive(true);
}

void BackgroundCamera::Hide() {
    _camera.gameObject().SetActive(false);
}

engine::Color BackgroundCamera::backgroundColor() const {
    return _camera.backgroundColor();
}

void BackgroundCamera::setBackgroundColor(engine::Color color) {
    _camera.setBackgroundColor(color);
}

}  // namespace clackway
