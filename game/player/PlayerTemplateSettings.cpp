/*
 * Turns the player template's JSON into a settings record. Load hands FromJson to the resources as
 * the converter, and FromJson reads section by section through small helpers that check the shape
 * of each value. A helper that finds a fault throws ContentError with the file and the place in
 * it, so the first fault ends the read and no half-filled record comes out.
 */
#include "game/player/PlayerTemplateSettings.h"

#include <string>

#include "engine/resources/ResourcesJson.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

glm::vec3 Vec3(const nlohmann::json& v, const std::string& file, const std::string& where) {
    if (!v.is_array() || v.size() != 3) throw ContentError(file, where, "expected [x, y, z]");
    glm::vec3 out;
    for (std::size_t i = 0; i < 3; ++i) {
        // Checked before the conversion, so a quoted number or a boolean is refused rather than
        // converted.
        if (!v[i].is_number()) throw ContentError(file, where, "expected three numbers");
        out[static_cast<int>(i)] = engine::resources::ConvertValue<float>(v[i], file, where);
    }
    return out;
}

glm::vec3 Vec3Field(const nlohmann::json& object, std::string_view name, const std::string& file,
                    const std::string& at) {
    // The place is given as a dotted path: "piece" and "size" are reported as "piece.size".
    return Vec3(RequireField<nlohmann::json>(object, name, file, at), file, at + "." + std::string(name));
}

std::vector<glm::vec3> Points(const nlohmann::json& object, const std::string& file, const std::string& at) {
    const auto points = RequireField<nlohmann::json>(object, "points", file, at);
    if (!points.is_array()) throw ContentError(file, at + ".points", "expected a list of points");
    std::vector<glm::vec3> out;
    // A bad point is reported under the list's name, without its index. An empty list is accepted
    // and gives no points.
    for (const auto& p : points) out.push_back(Vec3(p, file, at + ".points"));
    return out;
}

// The result refers into the given JSON and is not a copy, so it is valid only as long as that
// document lives.
const nlohmann::json& Object(const nlohmann::json& json, std::string_view name, const std::string& file) {
    const auto member = json.find(name);
    if (member == json.end()) throw ContentError(file, std::string(name), "missing");
    if (!member->is_object()) throw ContentError(file, std::string(name), "expected an object");
    return *member;
}

// Every field of the record is read here and none is optional, so the defaults in the class never
// fill a gap in the asset. A new field needs its own line here and a value in the asset.
PlayerTemplateSettings FromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) throw ContentError(file, {}, "expected an object");
    PlayerTemplateSettings s;
    const auto& piece = Object(json, "piece", file);
    s.pieceSize = Vec3Field(piece, "size", file, "piece");
    s.centerHeight = RequireField<float>(piece, "centerHeight", file, "piece");
    const auto& body = Object(json, "body", file);
    s.bodyRadius = RequireField<float>(body, "radius", file, "body");
    s.bodyHeight = RequireField<float>(body, "height", file, "body");
    s.bodyGravity = RequireField<float>(body, "gravity", file, "body");
    s.bodySkinWidth = RequireField<float>(body, "skinWidth", file, "body");
    const auto& falling = Object(json, "fallingDetector", file);
    s.fallingMaxDistance = RequireField<float>(falling, "maxDistance", file, "fallingDetector");
    s.fallingPoints = Points(falling, file, "fallingDetector");
    const auto& overlapping = Object(json, "overlappingDetector", file);
    s.overlappingCheckDistance = RequireField<float>(overlapping, "checkDistance", file, "overlappingDetector");
    s.overlappingPoints = Points(overlapping, file, "overlappingDetector");
    const auto& crash = Object(json, "crashDetector", file);
    s.crashCenter = Vec3Field(crash, "center", file, "crashDetector");
    s.crashSize = Vec3Field(crash, "size", file, "crashDetector");
    s.goalPoints = Points(Object(json, "goalDetector", file), file, "goalDetector");
    return s;
}

}  // namespace

const PlayerTemplateSettings& PlayerTemplateSettings::Load(engine::resources::Resources& resources,
                                                           std::string_view path) {
    return resources.Load<PlayerTemplateSettings>(path, &FromJson);
}

}  // namespace clackway
