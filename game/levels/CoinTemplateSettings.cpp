/*
 * Turns the coin settings' JSON into a CoinTemplateSettings and stops with a ContentError at the
 * first value it refuses. Load passes FromJson to the resources as the parser; FromJson then reads
 * the coin, the key, the effect coin and the flight in that order. The small readers above it
 * check type and range, and take the parent's path only to name the field in an error, as in
 * "coin.particles.count". That path is plain text, so it has to be kept in step with the object
 * being read.
 */
#include "game/levels/CoinTemplateSettings.h"

#include <cmath>
#include <string>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

// Counts the file may declare. A burst beyond what a particle system holds (1000) would only be dropped, one particle
// at a time; effect coins are made up front when the scene starts, and a few fly at once.
constexpr int MAX_PARTICLE_BURST = 1000;
constexpr int MAX_EFFECT_COIN_POOL_SIZE = 1024;

// Both ends are allowed: with a max of 1000, 0 and 1000 pass while -1 and 1001 throw.
int Count(const nlohmann::json& json, std::string_view name, const std::string& file, std::string_view where, int max) {
    const int value = RequireField<int>(json, name, file, where);
    if (value < 0 || value > max)
        throw ContentError(file, ContentJson::FieldName(where, name), "expected 0 to " + std::to_string(max));
    return value;
}

float Number(const nlohmann::json& json, std::string_view name, const std::string& file, std::string_view where,
             bool positive) {
    const float value = RequireField<float>(json, name, file, where);
    // NaN compares false with everything, so the range tests alone would let it through; isfinite
    // stops it, and infinity too.
    if (!std::isfinite(value) || value < 0.0f || (positive && value == 0.0f))
        throw ContentError(file, ContentJson::FieldName(where, name),
                           positive ? "expected a positive number" : "expected 0 or more");
    return value;
}

// N sets both the required length and the number in the message. With `positive` set, [0.5, 0,
// 0.1] is refused because of its 0; without it, a black [0, 0, 0, 1] is accepted as a colour.
template <int N>
glm::vec<N, float> Vector(const nlohmann::json& json, std::string_view name, const std::string& file,
                          std::string_view where, bool positive) {
    const auto v = RequireField<nlohmann::json>(json, name, file, where);
    if (!v.is_array() || v.size() != N)
        throw ContentError(file, ContentJson::FieldName(where, name), "expected " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    const std::string field = ContentJson::FieldName(where, name);
    for (int i = 0; i < N; ++i) {
        const auto& item = v[static_cast<std::size_t>(i)];
        // Tested before converting, so text or null in the array gets the same message as a number
        // out of range.
        if (!item.is_number())
            throw ContentError(file, field, positive ? "expected positive numbers" : "expected 0 or more");
        out[i] = engine::resources::ConvertValue<float>(item, file, field);
        if (out[i] < 0.0f || (positive && out[i] == 0.0f))
            throw ContentError(file, field, positive ? "expected positive numbers" : "expected 0 or more");
    }
    return out;
}

// Returns a reference into `json`, not a copy, so the parent must outlive its use. An absent
// member and one of the wrong type get different messages.
const nlohmann::json& Object(const nlohmann::json& json, std::string_view name, const std::string& file,
                             std::string_view where = {}) {
    const auto member = json.find(name);
    if (member == json.end()) throw ContentError(file, ContentJson::FieldName(where, name), "missing");
    if (!member->is_object()) throw ContentError(file, ContentJson::FieldName(where, name), "expected an object");
    return *member;
}

CoinTemplateSettings::Pickup ReadPickup(const nlohmann::json& json, const std::string& file, std::string_view at) {
    CoinTemplateSettings::Pickup p;
    p.size = Vector<3>(json, "size", file, at, true);
    p.height = Number(json, "height", file, at, false);
    p.triggerSize = Vector<3>(json, "triggerSize", file, at, true);
    p.color = Vector<4>(json, "color", file, at, false);
    // Not limited to 0 or more, so a negative value is accepted and spins the model the other way;
    // getRise below is equally free and can make it sink.
    p.spinDegreesPerSecond = RequireField<float>(json, "spinDegreesPerSecond", file, at);
    // Must be above 0: it becomes the time of the "Get" clip's end keys, which would otherwise
    // fall on the start keys.
    p.getSeconds = Number(json, "getSeconds", file, at, true);
    p.getRise = RequireField<float>(json, "getRise", file, at);
    return p;
}

// The match is exact, including case: "pickup" throws.
Coin::Effect ReadEffect(const nlohmann::json& json, const std::string& file) {
    const auto name = RequireField<std::string>(json, "effect", file, "coin");
    if (name == "None") return Coin::Effect::None;
    if (name == "PickUp") return Coin::Effect::PickUp;
    throw ContentError(file, "coin.effect", "expected \"None\" or \"PickUp\", found \"" + name + "\"");
}

CoinTemplateSettings FromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) throw ContentError(file, {}, "expected an object");
    CoinTemplateSettings s;
    const auto& coin = Object(json, "coin", file);
    s.coin = ReadPickup(coin, file, "coin");
    s.coinValue = RequireField<std::int32_t>(coin, "value", file, "coin");
    // A coin worth 0 is accepted.
    if (s.coinValue < 0) throw ContentError(file, "coin.value", "cannot be negative");
    s.coinEffect = ReadEffect(coin, file);
    const auto& particles = Object(coin, "particles", file, "coin");
    s.coinParticles.count = Count(particles, "count", file, "coin.particles", MAX_PARTICLE_BURST);
    s.coinParticles.lifetime = Number(particles, "lifetime", file, "coin.particles", true);
    s.coinParticles.speed = Number(particles, "speed", file, "coin.particles", false);
    s.coinParticles.size = Number(particles, "size", file, "coin.particles", true);
    s.coinParticles.coneAngle = Number(particles, "coneAngle", file, "coin.particles", false);
    // The key has the same fields as the coin's pick-up part, but no value, effect or particles.
    s.key = ReadPickup(Object(json, "key", file), file, "key");
    const auto& effectCoin = Object(json, "effectCoin", file);
    s.effectCoinSize = Vector<3>(effectCoin, "size", file, "effectCoin", true);
    s.effectCoinColor = Vector<4>(effectCoin, "color", file, "effectCoin", false);
    s.effectCoinPoolSize = Count(effectCoin, "initialPoolSize", file, "effectCoin", MAX_EFFECT_COIN_POOL_SIZE);
    const auto& flight = Object(json, "flight", file);
    s.flightSeconds = Number(flight, "seconds", file, "flight", true);
    const auto ease = RequireField<std::string>(flight, "ease", file, "flight");
    const std::optional<engine::tween::Ease> parsed = engine::tween::ParseEase(ease);
    // An unknown name is an error rather than a silent fall back to the Linear default.
    if (!parsed) throw ContentError(file, "flight.ease", "not an easing curve: \"" + ease + "\"");
    s.flightEase = *parsed;
    return s;
}

}  // namespace

// The reference points at the copy the resources keep, so it must not be used after they drop it.
const CoinTemplateSettings& CoinTemplateSettings::Load(engine::resources::Resources& resources, std::string_view path) {
    return resources.Load<CoinTemplateSettings>(path, &FromJson);
}

}  // namespace clackway
