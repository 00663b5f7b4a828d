#include "game/scenes/SkinThumbnailBaker.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ThumbnailRenderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/ContentJson.h"
#include "game/levels/Layer.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinContentCheck.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {

namespace {

engine::render::ThumbnailRenderer::Shot ReadFraming(engine::resources::Resources& resources) {
    using engine::resources::RequireField;
    const std::string file = resources.Resolve(SkinThumbnailBaker::SETTINGS_PATH).string();
    const nlohmann::json& json = resources.LoadJson(SkinThumbnailBaker::SETTINGS_PATH);
    engine::render::ThumbnailRenderer::Shot shot;
    shot.size = RequireField<int>(json, "size", file);
    if (shot.size <= 0 || shot.size > 1024)
        throw engine::resources::ContentError(file, "size", "expected 1 to 1024 pixels");
    shot.target = ContentJson::ToVec3(json.at("target"), file, "target");
    shot.distance = RequireField<float>(json, "distance", file);
    if (!(shot.distance > 0.0f)) throw engine::resources::ContentError(file, "distance", "expected a positive length");
    shot.fieldOfView = RequireField<float>(json, "fieldOfView", file);
    if (!(shot.fieldOfView > 0.0f && shot.fieldOfView < 180.0f))
        throw engine::resources::ContentError(file, "fieldOfView", "expected 0 to 180 degrees");
    return shot;
}

}  // namespace

SkinThumbnailBaker::SkinThumbnailBaker(engine::Engine& engine, engine::ui::UiSystem& ui, const SkinMastersVO& skins)
    : _engine(engine), _ui(ui), _skins(skins) {}

void SkinThumbnailBaker::OnLateUpdate() {
    if (_baked || !_engine.GetSystem<engine::render::RenderSystem>()) return;
    _baked = true;
    try {
        Bake();
    } catch (const std::exception& error) {
        engine::Log::Error("Skin thumbnails are not drawn; the shop shows placeholders: {}", error.what());
    }
}

void SkinThumbnailBaker::Bake() {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    const engine::render::ThumbnailRenderer::Shot framing = ReadFraming(resources);
    // The UI layer: no stage object is on it, and the effect coins that are never come near the thumbnails' stand.
    engine::render::ThumbnailRenderer renderer(*_engine.GetSystem<engine::render::RenderSystem>(), &_ui, Layer::UI);

    std::set<std::string> codes{SkinMasterVO::Default().code()};
    for (const auto list : {_skins.coinUnlockables(), _skins.rewardUnlockables(), _skins.keyUnlockables()})
        for (const SkinMasterVO& skin : list) codes.insert(skin.code());
    for (const std::string& code : codes) {
        // One skin's broken descriptor costs its own picture only.
        try {
            const SkinContentCheck::Thumbnail thumbnail = SkinContentCheck::ReadThumbnail(resources, code);
            engine::render::ThumbnailRenderer::Shot shot = framing;
            shot.background = thumbnail.background;
            shot.yaw = thumbnail.yaw;
            shot.pitch = thumbnail.pitch;
            engine::ui::SpriteImage image = renderer.Render(DominoSkinModels::Instance().Load(thumbnail.model), shot);
            if (image.rgba.empty()) return;
            _ui.sprites().Add(std::string(SkinMasterVO::ThumbnailPath) + code, std::move(image));
        } catch (const std::exception& error) {
            engine::Log::Error("The thumbnail of skin {} is not drawn: {}", code, error.what());
        }
    }
}

}  // namespace clackway
