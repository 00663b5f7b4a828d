/*
 * Turns the JSON list of gauge points into a checked table and looks up the entry for a gauge.
 * Load passes FromJson to the resources as the converter, and FromJson refuses bad content before
 * it builds the object. Lookups index without a test of their own, so they rely on the table
 * holding at least one entry.
 */
#include "game/progression/RequiredSkinPointMasterAsset.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/resources/ResourcesJson.h"

namespace clackway {
namespace {

RequiredSkinPointMasterAsset FromJson(const nlohmann::json& json, const std::string& file) {
    using engine::resources::ContentError;
    if (!json.is_object()) throw ContentError(file, {}, "expected an object holding requiredPoints");
    const auto list = json.find("requiredPoints");
    if (list == json.end()) throw ContentError(file, "requiredPoints", "missing");
    if (!list->is_array()) throw ContentError(file, "requiredPoints", "expected a list of integers");
    // Caught here as well as in the constructor, because only this place can name the file and the
    // field.
    if (list->empty()) throw ContentError(file, "requiredPoints", "the list cannot be empty");
    std::vector<std::int32_t> points;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = "requiredPoints[" + std::to_string(i) + "]";
        const nlohmann::json& value = (*list)[i];
        // The type test comes first, so fractions and text never reach the conversions. An
        // unsigned number beyond the 64-bit signed range turns negative in get and fails the first
        // comparison.
        if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 ||
            value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            throw ContentError(file, field, "expected a positive 32-bit integer, found " + value.dump());
        points.push_back(value.get<std::int32_t>());
    }
    return RequiredSkinPointMasterAsset(std::move(points));
}

}  // namespace

RequiredSkinPointMasterAsset::RequiredSkinPointMasterAsset(std::vector<std::int32_t> requiredPoints)
    : _requiredPoints(std::move(requiredPoints)) {
    if (_requiredPoints.empty()) throw engine::ArgumentError("requiredPoints", "at least one entry is needed");
}

const RequiredSkinPointMasterAsset& RequiredSkinPointMasterAsset::Load(engine::resources::Resources& resources,
                                                                       std::string_view path) {
    return resources.Load<RequiredSkinPointMasterAsset>(path, &FromJson);
}

std::int32_t RequiredSkinPointMasterAsset::CalcRequiredPoint(std::int32_t count) const {
    const auto last = static_cast<std::int32_t>(_requiredPoints.size()) - 1;
    // With points 100, 200, 300, a count of 1 gives 200, 7 gives 300 and -1 gives 100. std::clamp
    // needs last to be at least 0, which the constructor's check ensures.
    return _requiredPoints[static_cast<std::size_t>(std::clamp(count, 0, last))];
}

}  // namespace clackway
