/*
 * Builds a level asset from JSON and reports a bad field by file and name. Load hands FromJson to
 * the resources as the parser, and FromJson reads the playable level and the authoring segments
 * through two separate helpers. The two parts are not checked against each other, so editing
 * segments in the JSON does not move the line points. After loading, setMaster is the one way to
 * replace the level, and it also notifies the change stream.
 */
#include "game/levels/LevelMasterAsset.h"

#include <fmt/format.h>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

using ContentJson::FieldName;
using ContentJson::ToVec3;
using engine::resources::ContentError;
using engine::resources::OptionalField;
using engine::resources::RequireField;

// Accepts the name or its number. Comparing JSON values of unrelated types gives false rather than
// throwing, so null or an object falls through to the error.
LineSegment::LineType ToLineType(const nlohmann::json& value, const std::string& file, const std::string& field) {
    if (value == "Straight" || value == 0) return LineSegment::LineType::Straight;
    if (value == "Curve" || value == 1) return LineSegment::LineType::Curve;
    throw ContentError(file, field, "expected \"Straight\" or \"Curve\", found " + value.dump());
}

LevelMasterVO MasterFromJson(const nlohmann::json& json, const std::string& file) {
    const auto& master = RequireField<nlohmann::json>(json, "master", file);
    const auto points = RequireField<nlohmann::json>(master, "linePoints", file, "master");
    // LevelMasterVO makes the same size check, but its error knows nothing of the file; testing
    // here first lets the message name it.
    if (!points.is_array() || points.size() < 2) {
        throw ContentError(file, "master.linePoints", "expected an array of at least two points");
    }
    std::vector<glm::vec3> linePoints;
    for (std::size_t i = 0; i < points.size(); ++i) {
        linePoints.push_back(ToVec3(points[i], file, fmt::format("master.linePoints[{}]", i)));
    }
    auto stageTemplate = RequireField<std::string>(master, "stageTemplate", file, "master");
    if (stageTemplate.empty()) throw ContentError(file, "master.stageTemplate", "empty");
    const auto goalWidth = RequireField<float>(master, "goalWidth", file, "master");
    // Written as a negation so that NaN, for which every ordering comparison is false, is rejected
    // too. Infinity passes here and is stopped by the LevelMasterVO constructor.
    if (!(goalWidth > 0.0f)) throw ContentError(file, "master.goalWidth", "must be positive");
    return LevelMasterVO(linePoints, std::move(stageTemplate), goalWidth);
}

std::vector<SegmentData> SegmentsFromJson(const nlohmann::json& json, const std::string& file) {
    // Segments are optional: a level without them loads with an empty list.
    const auto segments = OptionalField<nlohmann::json>(json, "segments", file, nlohmann::json::array());
    if (!segments.is_array()) throw ContentError(file, "segments", "expected an array");
    std::vector<SegmentData> result;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string where = fmt::format("segments[{}]", i);
        const auto& s = segments[i];
        SegmentData segment;
        segment.startPoint =
            ToVec3(RequireField<nlohmann::json>(s, "startPoint", file, where), file, FieldName(where, "startPoint"));
        segment.endPoint =
            ToVec3(RequireField<nlohmann::json>(s, "endPoint", file, where), file, FieldName(where, "endPoint"));
        // Control point and line type may both be left out, so a segment with just its two end
        // points reads as Straight with its control point at the origin.
        segment.controlPoint =
            ToVec3(OptionalField<nlohmann::json>(s, "controlPoint", file, nlohmann::json::array({0, 0, 0}), where),
                   file, FieldName(where, "controlPoint"));
        segment.lineType = ToLineType(OptionalField<nlohmann::json>(s, "lineType", file, "Straight", where), file,
                                      FieldName(where, "lineType"));
        result.push_back(segment);
    }
    return result;
}

}  // namespace

LevelMasterAsset::LevelMasterAsset(LevelMasterVO master, std::vector<SegmentData> segments)
    : _master(std::move(master)), _segments(std::move(segments)) {}

void LevelMasterAsset::setMaster(LevelMasterVO master) {
    // Stored before it is emitted, so a subscriber that calls master() while being notified
    // already sees the new level.
    _master = std::move(master);
    _onChange.OnNext(_master);
}

LevelMasterAsset LevelMasterAsset::FromJson(const nlohmann::json& json, const std::string& file) {
    return LevelMasterAsset(MasterFromJson(json, file), SegmentsFromJson(json, file));
}

// Level sets and the installer keep the address of the returned asset, so it must stay in place
// for as long as they are used.
const LevelMasterAsset& LevelMasterAsset::Load(engine::resources::Resources& resources, std::string_view path) {
    return resources.Load<LevelMasterAsset>(
        path, [](const nlohmann::json& json, const std::string& file) { return FromJson(json, file); });
}

}  // namespace clackway
