/*
 * Reads the sound settings from JSON and stops at the first field that is missing, of the wrong
 * kind or out of range. Load passes FromJson to the resource system; FromJson goes through the
 * sections in a fixed order, fetching each with Object and checking its fractional values with
 * Number. Errors carry the file and the field's name, and settings are returned only after every
 * check has passed, so the sound code can divide by these values without checking them again.
 */
#include "game/sound/GameSoundSettings.h"

#include <cmath>
#include <string>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

// Both bounds are inclusive, so a gain limited to 0 to 4 accepts exactly 0 and exactly 4.
float Number(const nlohmann::json& json, std::string_view name, const std::string& file, std::string_view where,
             float low, float high) {
    const float value = RequireField<float>(json, name, file, where);
    // The finite test is needed because NaN compares false with both bounds and would otherwise
    // pass.
    if (!std::isfinite(value) || value < low || value > high)
        throw ContentError(file, ContentJson::FieldName(where, name),
                           "expected " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// The result refers into the given JSON, which must stay alive while the section is being read.
const nlohmann::json& Object(const nlohmann::json& json, std::string_view name, const std::string& file) {
    const auto member = json.find(name);
    if (member == json.end()) throw ContentError(file, std::string(name), "missing");
    if (!member->is_object()) throw ContentError(file, std::string(name), "expected an object");
    return *member;
}

GameSoundSettings FromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) throw ContentError(file, {}, "expected an object");
    GameSoundSettings s;
    s.maxVoices = RequireField<int>(json, "maxVoices", file);
    if (s.maxVoices < 1 || s.maxVoices > 256) throw ContentError(file, "maxVoices", "expected 1 to 256");
    s.masterGain = Number(json, "masterGain", file, {}, 0.0f, 4.0f);
    // Any unsigned 32-bit value is allowed, including 0, for which GameSound substitutes its own
    // starting state.
    s.seed = RequireField<std::uint32_t>(json, "seed", file);

    const auto& clack = Object(json, "clack", file);
    s.clack.variants = RequireField<int>(clack, "variants", file, "clack");
    if (s.clack.variants < 1 || s.clack.variants > 64) throw ContentError(file, "clack.variants", "expected 1 to 64");
    s.clack.frequency = Number(clack, "frequency", file, "clack", 50.0f, 16000.0f);
    s.clack.frequencySpread = Number(clack, "frequencySpread", file, "clack", 0.0f, 0.9f);
    s.clack.minSpeed = Number(clack, "minSpeed", file, "clack", 0.0f, 1000.0f);
    s.clack.fullSpeed = Number(clack, "fullSpeed", file, "clack", 0.0f, 1000.0f);
    // GameSound::PlayImpact divides by fullSpeed minus minSpeed, so equal speeds are refused. As
    // fullSpeed is capped at 1000, a minSpeed of 1000 can never pass.
    if (s.clack.fullSpeed <= s.clack.minSpeed) throw ContentError(file, "clack.fullSpeed", "must exceed minSpeed");
    // The lower bound is above zero because the impact loudness divides by quietGain and raises
    // the ratio of the two gains to a power.
    s.clack.quietGain = Number(clack, "quietGain", file, "clack", 1e-4f, 4.0f);
    s.clack.loudGain = Number(clack, "loudGain", file, "clack", 1e-4f, 4.0f);
    // A limit of 0.5 keeps the pitch, 1 plus or minus the jitter, between 0.5 and 1.5.
    s.clack.pitchJitter = Number(clack, "pitchJitter", file, "clack", 0.0f, 0.5f);
    s.clack.panJitter = Number(clack, "panJitter", file, "clack", 0.0f, 1.0f);

    s.coinGain = Number(Object(json, "coin", file), "gain", file, "coin", 0.0f, 4.0f);
    s.keyGain = Number(Object(json, "key", file), "gain", file, "key", 0.0f, 4.0f);
    s.uiTapGain = Number(Object(json, "uiTap", file), "gain", file, "uiTap", 0.0f, 4.0f);
    const auto& haptics = Object(json, "haptics", file);
    s.haptics.quietGain = Number(haptics, "quietGain", file, "haptics", 0.0f, 4.0f);
    s.haptics.loudGain = Number(haptics, "loudGain", file, "haptics", 0.0f, 4.0f);
    s.haptics.loudMilliseconds = Number(haptics, "loudMilliseconds", file, "haptics", 0.1f, 100.0f);
    return s;
}

}  // namespace

const GameSoundSettings& GameSoundSettings::Load(engine::resources::Resources& resources, std::string_view path) {
    // The resource system's reference is handed on without a copy; GameSound keeps such a
    // reference for its whole life.
    return resources.Load<GameSoundSettings>(path, &FromJson);
}

}  // namespace clackway
