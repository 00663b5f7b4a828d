#pragma once
// Draws the skins' thumbnails with the 3D renderer into the UI system's sprite library under
// "SkinThumbnails/<code>" (the names the shop's cells, the gauge and the chest room show). A picture some image
// asks for is drawn in the next frame; the others are drawn one a frame once the game has run a while (after the
// start-up, whose first interactive frame is watched), so that the shop rarely waits. Each skin's descriptor in
// content/SkinThumbnails says its model, background, yaw and pitch; the framing and the wait are in
// content/settings/skin_thumbnails.json. Headless runs have no renderer and draw nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/ThumbnailRenderer.h"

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
    // Skins whose thumbnail is still to be drawn (every skin until the first frame with a renderer).
    std::size_t pendingCount() const noexcept { return _started ? _pending.size() : _codeCount; }

private:
    // Reads the framing and lists the skins; false (logged) when the settings cannot be read.
    bool Begin();
    void Draw(const std::string& code);

    engine::Engine& _engine;
    engine::ui::UiSystem& _ui;
    const SkinMastersVO& _skins;
    bool _started = false;
    std::size_t _codeCount = 0;
    engine::render::ThumbnailRenderer::Shot _framing;
    float _backgroundAfter = 0.0f;
    float _elapsed = 0.0f;
    std::vector<std::string> _pending;
    std::optional<engine::render::ThumbnailRenderer> _renderer;
    double _drawMilliseconds = 0.0;
    int _drawn = 0;
};

}  // namespace clackway
