/*
 * Turns the JSON settings asset into an ApplicationSettings object, one record at a time. Load
 * passes FromJson to the resources; FromJson runs ReadRecord for each member, which insists on a
 * JSON object and hands it to the reader for that record. The readers check the values and throw
 * ContentError with a dotted path that grows with the nesting, such as
 * continueSettings.timeScale.init. The first bad field therefore ends the load, and no partly
 * filled object is returned.
 */
#include "game/progression/ApplicationSettings.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/resources/ResourcesJson.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

// Reads a number that must be finite and not below minimum. With minimumIncluded false the minimum
// itself is refused too: for a minimum of 0, the value 0 passes by default but throws for
// limitTimeSec.
float RequireFloat(const nlohmann::json& object, std::string_view name, const std::string& file,
                   const std::string& where, float minimum, bool minimumIncluded = true) {
    const float value = RequireField<float>(object, name, file, where);
    // The finite check cannot be dropped in favour of the range tests: NaN compares false with any
    // minimum and would pass them.
    if (!std::isfinite(value) || value < minimum || (!minimumIncluded && value == minimum))
        throw ContentError(file, where + "." + std::string(name),
                           "expected a number " + std::string(minimumIncluded ? "of at least " : "above ") +
                               std::to_string(minimum) + ", found " + std::to_string(value));
    return value;
}

// Used as a minimum, this accepts any finite number, negative ones included, while infinities and
// NaN still fail the finite check.
constexpr float ANY = -INFINITY;

// Checks in two passes: first each field on its own, then the finished record through FirstFault,
// whose field name is appended to the record's path.
PlayerFacade::Settings ReadPlayerSettings(const nlohmann::json& json, const std::string& file, const std::string& at) {
    // Read one by one so that the first field in the file that is missing or not a number is the one reported.
    const float minMoveSpeed = RequireField<float>(json, "_minMoveSpeed", file, at);
    const float maxMoveSpeed = RequireField<float>(json, "_maxMoveSpeed", file, at);
    const float minSwipeDistance = RequireField<float>(json, "_minSwipeDistance", file, at);
    const float maxSwipeDistance = RequireField<float>(json, "_maxSwipeDistance", file, at);
    const float maxInputDistance = RequireField<float>(json, "_maxInputDistanceBetweenStartAndCurrent", file, at);
    const float maxDegreesDeltaPerSec = RequireField<float>(json, "_maxDegreesDeltaPerSec", file, at);
    const float distanceBetweenDominoes = RequireField<float>(json, "_distanceBetweenDominoes", file, at);
    PlayerFacade::Settings settings(minMoveSpeed, maxMoveSpeed, minSwipeDistance, maxSwipeDistance, maxInputDistance,
                                    maxDegreesDeltaPerSec, distanceBetweenDominoes);
    // The same rules as a remote record, so that neither source can give the player what the other refuses.
    if (const auto fault = settings.FirstFault())
        throw ContentError(file, at + "." + std::string(fault->field), fault->detail);
    return settings;
}

// The nested timeScale object gets its own path, so an empty curve name is reported at
// continueSettings.timeScale.ease.
ContinueSettings ReadContinueSettings(const nlohmann::json& json, const std::string& file, const std::string& at) {
    const float limitTimeSec = RequireFloat(json, "limitTimeSec", file, at, 0.0f, false);
    const std::string timeScaleAt = at + ".timeScale";
    const nlohmann::json& timeScale = RequireField<nlohmann::json>(json, "timeScale", file, at);
    if (!timeScale.is_object()) throw ContentError(file, timeScaleAt, "expected an object");
    // Both end values may be negative; only the duration is held to 0 or more, and 0 itself is
    // accepted.
    const float init = RequireFloat(timeScale, "init", file, timeScaleAt, ANY);
    const float endValue = RequireFloat(timeScale, "endValue", file, timeScaleAt, ANY);
    const float duration = RequireFloat(timeScale, "duration", file, timeScaleAt, 0.0f);
    auto ease = RequireField<std::string>(timeScale, "ease", file, timeScaleAt);
    // Only an empty name is refused here; a name that matches no curve passes this reader.
    if (ease.empty()) throw ContentError(file, timeScaleAt + ".ease", "an easing curve needs a name");
    const auto backDominoCount = RequireField<std::int32_t>(json, "BackDominoCount", file, at);
    if (backDominoCount < 0) throw ContentError(file, at + ".BackDominoCount", "cannot be negative");
    return ContinueSettings(limitTimeSec, ContinueSettings::TimeScale(init, endValue, duration, std::move(ease)),
                            backDominoCount);
}

FixedUpdateTimestepVO ReadFixedUpdateTimestep(const nlohmann::json& json, const std::string& file,
                                              const std::string& at) {
    // The last argument excludes the minimum, so a timestep of 0 is refused along with negative
    // ones.
    return FixedUpdateTimestepVO(RequireFloat(json, "_value", file, at, 0.0f, false));
}

TopplingDetector::Settings ReadTopplingSettings(const nlohmann::json& json, const std::string& file,
                                                const std::string& at) {
    // Only the lower bound is checked in this reader: 200 would reach the Settings constructor as
    // it stands.
    const float x = RequireFloat(json, "_thresholdAbsAngleX", file, at, 0.0f);
    const float z = RequireFloat(json, "_thresholdAbsAngleZ", file, at, 0.0f);
    return TopplingDetector::Settings(x, z);
}

Domino::Settings ReadDominoSettings(const nlohmann::json& json, const std::string& file, const std::string& at) {
    // A force of 0 is valid for both fields; a negative one is refused.
    const float pushForce = RequireFloat(json, "_pushForce", file, at, 0.0f);
    const float pushForceWhenFalling = RequireFloat(json, "_pushForceWhenFalling", file, at, 0.0f);
    return Domino::Settings(pushForce, pushForceWhenFalling);
}

GameCamera::Settings ReadGameCameraSettings(const nlohmann::json& json, const std::string& file,
                                            const std::string& at) {
    const float followDuration = RequireFloat(json, "_followDuration", file, at, 0.0f);
    const auto offset = RequireField<std::array<float, 3>>(json, "_zoomOutOffset", file, at);
    // The offset has no range, so negative components are fine; one NaN or infinity rejects the
    // whole field, without telling which component it was.
    for (const float component : offset)
        if (!std::isfinite(component))
            throw ContentError(file, at + "._zoomOutOffset", "expected three finite numbers");
    const float zoomOutDuration = RequireFloat(json, "_zoomOutDuration", file, at, 0.0f);
    return GameCamera::Settings(followDuration, glm::vec3(offset[0], offset[1], offset[2]), zoomOutDuration);
}

// Reads one record of the asset: the member must be an object, which the reader turns into the record.
template <typename Record, typename Reader>
void ReadRecord(const nlohmann::json& json, std::string_view name, const std::string& file, Record& record,
                Reader reader) {
    const nlohmann::json& member = RequireField<nlohmann::json>(json, name, file);
    if (!member.is_object()) throw ContentError(file, std::string(name), "expected an object");
    // The member's name is passed on as the start of the path, which is how a reader's errors come
    // to name the record as well as the field.
    record = reader(member, file, std::string(name));
}

}  // namespace

// Must stay outside the unnamed namespace: the header befriends the struct of this name in
// clackway, and that friendship is what allows writing the private records without setters.
struct ApplicationSettingsJson {
    static ApplicationSettings FromJson(const nlohmann::json& json, const std::string& file) {
        // Comes before any member is looked up; the empty path marks the fault as one of the whole
        // file and not of a field.
        if (!json.is_object()) throw ContentError(file, {}, "expected an object of settings records");
        ApplicationSettings settings;
        // The order of these calls decides which fault is reported when several records are bad: a
        // wrong playerSettings hides a wrong dominoSettings until it is corrected.
        ReadRecord(json, "playerSettings", file, settings._playerSettings, &ReadPlayerSettings);
        ReadRecord(json, "continueSettings", file, settings._continueSettings, &ReadContinueSettings);
        ReadRecord(json, "fixedUpdateTimestep", file, settings._fixedUpdateTimestep, &ReadFixedUpdateTimestep);
        ReadRecord(json, "dominoSettings", file, settings._dominoSettings, &ReadDominoSettings);
        ReadRecord(json, "topplingSettings", file, settings._topplingSettings, &ReadTopplingSettings);
        ReadRecord(json, "gameCameraSettings", file, settings._gameCameraSettings, &ReadGameCameraSettings);
        return settings;
    }
};

const ApplicationSettings& ApplicationSettings::Load(engine::resources::Resources& resources, std::string_view path) {
    return resources.Load<ApplicationSettings>(path, &ApplicationSettingsJson::FromJson);
}

}  // namespace clackway
