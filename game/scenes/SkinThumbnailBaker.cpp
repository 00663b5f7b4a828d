/*
 * Fills the UI sprite library with skin pictures rendered at run time. The constructor queues the
 * skin codes; the first OnLateUpdate that finds a RenderSystem runs Begin, which loads the shared
 * settings and creates the renderer. From then on OnLateUpdate turns the library's sprite requests
 * into Draw calls, and makes one background call in a frame without such a request once the wait
 * is over. The queue _pending is the shared state: when it is empty after the start, the work is
 * finished.
 */
#include "game/scenes/SkinThumbnailBaker.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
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

// The camera framing shared by all thumbnails, and the seconds to wait before drawing pictures
// nobody has asked for.
struct Settings {
    engine::render::ThumbnailRenderer::Shot framing;
    float backgroundAfter = 0.0f;
};

// Reads and checks the settings; anything out of range throws, and Begin catches it.
Settings ReadSettings(engine::resources::Resources& resources) {
    using engine::resources::ContentError;
    using engine::resources::RequireField;
    const std::string file = resources.Resolve(SkinThumbnailBaker::SETTINGS_PATH).string();
    const nlohmann::json& json = resources.LoadJson(SkinThumbnailBaker::SETTINGS_PATH);
    Settings settings;
    engine::render::ThumbnailRenderer::Shot& shot = settings.framing;
    shot.size = RequireField<int>(json, "size", file);
    if (shot.size <= 0 || shot.size > 1024) throw ContentError(file, "size", "expected 1 to 1024 pixels");
    shot.target = ContentJson::ToVec3(json.at("target"), file, "target");
    shot.distance = RequireField<float>(json, "distance", file);
    // Written as a negated test so that NaN, which fails every comparison, is rejected too; the
    // checks below do the same.
    if (!(shot.distance > 0.0f)) throw ContentError(file, "distance", "expected a positive length");
    shot.fieldOfView = RequireField<float>(json, "fieldOfView", file);
    // Both ends are excluded: 0 and 180 degrees give no usable perspective.
    if (!(shot.fieldOfView > 0.0f && shot.fieldOfView < 180.0f))
        throw ContentError(file, "fieldOfView", "expected 0 to 180 degrees");
    settings.backgroundAfter = RequireField<float>(json, "backgroundAfterSeconds", file);
    if (!(settings.backgroundAfter >= 0.0f))
        throw ContentError(file, "backgroundAfterSeconds", "expected 0 seconds or more");
    return settings;
}

}  // namespace

SkinThumbnailBaker::SkinThumbnailBaker(engine::Engine& engine, engine::ui::UiSystem& ui, const SkinMastersVO& skins)
    : _engine(engine), _ui(ui), _skins(skins) {
    // The set merges a skin that stands in several lists, or is also the default, into one code,
    // so each is queued once.
    std::set<std::string> codes{SkinMasterVO::Default().code()};
    for (const auto list : {_skins.coinUnlockables(), _skins.rewardUnlockables(), _skins.keyUnlockables()})
        for (const SkinMasterVO& skin : list) codes.insert(skin.code());
    // The default skin first: it is the one on screen soonest.
    _pending.push_back(SkinMasterVO::Default().code());
    // The rest follow in the set's alphabetical order; the default is skipped because it is
    // already at the front.
    for (const std::string& code : codes)
        if (code != _pending.front()) _pending.push_back(code);
    // pendingCount reports this number for as long as _started is false.
    _codeCount = _pending.size();
}

// Needs a RenderSystem, which OnLateUpdate has checked for, since the pointer is dereferenced
// below. Draw relies on _renderer, which exists only after this returns true.
bool SkinThumbnailBaker::Begin() {
    // Set before the settings are read, so a failure is logged once and not tried again each
    // frame.
    _started = true;
    try {
        const Settings settings = ReadSettings(engine::resources::Resources::Instance());
        _framing = settings.framing;
        _backgroundAfter = settings.backgroundAfter;
    } catch (const std::exception& error) {
        engine::Log::Error("Skin thumbnails are not drawn; the shop shows placeholders: {}", error.what());
        // With nothing pending, the first test in OnLateUpdate ends every later frame, and
        // pendingCount falls to 0.
        _pending.clear();
        return false;
    }
    // The UI layer: no stage object is on it, and the effect coins that are never come near the thumbnails' stand.
    _renderer.emplace(*_engine.GetSystem<engine::render::RenderSystem>(), &_ui, Layer::UI);
    return true;
}

void SkinThumbnailBaker::OnLateUpdate() {
    // After the last picture, requests are no longer taken from the library.
    if (_started && _pending.empty()) return;
    // Without a renderer _started stays false, so this is tested again each frame and pendingCount
    // keeps the full number.
    if (!_engine.GetSystem<engine::render::RenderSystem>()) return;
    if (!_started && !Begin()) return;

    bool drewAsked = false;
    for (const std::string& name : _ui.sprites().TakeRequests()) {
        // The library's requests cover other sprites too; only names with the thumbnail prefix are
        // handled, and what follows the prefix is the skin code.
        if (!name.starts_with(SkinMasterVO::ThumbnailPath)) continue;
        const std::string code = name.substr(SkinMasterVO::ThumbnailPath.size());
        // Skips unknown codes and those already dealt with, such as a second request for the same
        // skin.
        if (std::find(_pending.begin(), _pending.end(), code) == _pending.end()) continue;
        Draw(code);
        // Set even if the draw failed or was put off, so a frame that served a request does no
        // background draw as well.
        drewAsked = true;
    }
    // Counts from the first frame with a renderer, in unscaled time, so a changed time scale does
    // not alter the wait.
    _elapsed += engine::Time::unscaledDeltaTime();
    if (!drewAsked && !_pending.empty() && _elapsed >= _backgroundAfter) Draw(_pending.front());
    // Logged once, because the first test of this method returns from the next frame on.
    if (_pending.empty()) engine::Log::Info("Skin thumbnails: {} drawn, {:.0f} ms in all", _drawn, _drawMilliseconds);
}

void SkinThumbnailBaker::Draw(const std::string& code) {
    _pending.erase(std::find(_pending.begin(), _pending.end(), code));
    const auto started = std::chrono::steady_clock::now();
    // One skin's broken descriptor costs its own picture only.
    try {
        engine::resources::Resources& resources = engine::resources::Resources::Instance();
        const SkinContentCheck::Thumbnail thumbnail = SkinContentCheck::ReadThumbnail(resources, code);
        // A copy, so that one skin's background and angles do not carry over into the shared
        // framing.
        engine::render::ThumbnailRenderer::Shot shot = _framing;
        shot.background = thumbnail.background;
        shot.yaw = thumbnail.yaw;
        shot.pitch = thumbnail.pitch;
        engine::ui::SpriteImage image = _renderer->Render(DominoSkinModels::Instance().Load(thumbnail.model), shot);
        if (image.rgba.empty()) {
            // No frame to draw into (no drawable yet): try again later.
            _pending.push_back(code);
            return;
        }
        _ui.sprites().Add(std::string(SkinMasterVO::ThumbnailPath) + code, std::move(image));
        ++_drawn;
    } catch (const std::exception& error) {
        engine::Log::Error("The thumbnail of skin {} is not drawn: {}", code, error.what());
    }
    // A draw that threw still adds its time but not to _drawn, so the logged count can be lower
    // than the number of skins. The early return for an empty image adds neither.
    _drawMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace clackway
