#pragma once
// Draws every skin's thumbnail with the 3D renderer once, in the first frame that has a renderer, into the UI
// system's sprite library under "SkinThumbnails/<code>" (the names the shop's cells, the gauge and the chest room
// show). Each skin's descriptor in content/SkinThumbnails says its model, background, yaw and pitch; the framing is
// in content/settings/skin_thumbnails.json. Headless runs have no renderer and bake nothing.
#include <cstdint>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}
namespace engine::ui {
class UiSystem;
}

namespace clackway {

class SkinMastersVO;

class SkinThumbnailBaker final : public engine::EngineSystem {
public:
    static constexpr const char* SETTINGS_PATH = "settings/skin_thumbnails";

    SkinThumbnailBaker(engine::Engine& engine, engine::ui::UiSystem& ui, const SkinMastersVO& skins);

    // Before the frame is drawn.
    void OnLateUpdate() override;
    // Whether the thumbnails were drawn (or could not be: then the cells show their placeholder).
    bool baked() const noexcept { return _baked; }

private:
    void Bake();

    engine::Engine& _engine;
    engine::ui::UiSystem& _ui;
    const SkinMastersVO& _skins;
    bool _baked = false;
};

}  // namespace clackway
