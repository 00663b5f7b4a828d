/*
 * Turns the JSON of a resource path into a checked settings object. Load hands FromJson to the
 * resources as the parser, and FromJson goes through the piece, scaffold and world sections,
 * passing their fields to small readers that check the range as they convert. The first fault
 * throws ContentError with the file and the field, so a caller gets a complete object or none.
 */
#include "game/player/DominoTemplateSettings.h"

#include <cmath>
#include <string>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

float Positive(const nlohmann::json& json, std::string_view name, const std::string& file, const std::string& at) {
    const float value = RequireField<float>(json, name, file, at);
    // NaN compares false with everything, so the test against zero alone would let it through;
    // isfinite also refuses infinity.
    if (!std::isfinite(value) || value <= 0.0f)
        throw ContentError(file, ContentJson::FieldName(at, name), "expected a positive number");
    return value;
}

// Counts of the physics step: whole numbers from 1 up to a sane bound (a count out of an int's range, or a fraction
// that would round to 0, is a content fault, not a silent conversion).
constexpr std::int64_t MAX_SUBSTEPS = 32;
constexpr std::int64_t MAX_SOLVER_ITERATIONS = 100;
// Pieces made up front when the game scene starts (the pool grows past them on demand); a long level lays a few
// hundred.
constexpr int MAX_INITIAL_POOL_SIZE = 4096;

int Count(const nlohmann::json& json, std::string_view name, const std::string& file, const std::string& at,
          std::int64_t max) {
    // Fetched as raw JSON so that the kind of number can be checked before it is converted: 2.5 is
    // refused instead of being cut to 2, and 2.0 is refused as well because it is stored as a
    // fraction.
    const auto& value = RequireField<nlohmann::json>(json, name, file, at);
    const std::string where = ContentJson::FieldName(at, name);
    if (!value.is_number_integer())
        throw ContentError(file, where, "expected a whole number from 1 to " + std::to_string(max));
    // Kept in 64 bits until the range is checked, so 4294967297 is refused instead of wrapping to
    // 1 in an int.
    const auto count = value.get<std::int64_t>();
    if (count < 1 || count > max)
        throw ContentError(file, where, "expected a whole number from 1 to " + std::to_string(max));
    return static_cast<int>(count);
}

glm::vec3 Size(const nlohmann::json& json, std::string_view name, const std::string& file, const std::string& at) {
    const auto v = RequireField<nlohmann::json>(json, name, file, at);
    const std::string where = at + "." + std::string(name);
    if (!v.is_array() || v.size() != 3) throw ContentError(file, where, "expected [width, height, thickness]");
    glm::vec3 size;
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number())
            throw ContentError(file, where, "expected three positive numbers");
        size[i] = engine::resources::ConvertValue<float>(v[static_cast<std::size_t>(i)], file, where);
        if (size[i] <= 0.0f) throw ContentError(file, where, "expected three positive numbers");
    }
    return size;
}

// Finds a required section. The result refers into the passed document, so it must not be used
// after that document is gone.
const nlohmann::json& Object(const nlohmann::json& json, std::string_view name, const std::string& file) {
    const auto member = json.find(name);
    if (member == json.end()) throw ContentError(file, std::string(name), "missing");
    if (!member->is_object()) throw ContentError(file, std::string(name), "expected an object");
    return *member;
}

DominoTemplateSettings FromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) throw ContentError(file, {}, "expected an object");
    DominoTemplateSettings s;
    const auto& piece = Object(json, "piece", file);
    s.pieceSize = Size(piece, "size", file, "piece");
    s.pieceMass = Positive(piece, "mass", file, "piece");
    s.pieceFriction = Positive(piece, "friction", file, "piece");
    s.putAnimationSeconds = Positive(piece, "putAnimationSeconds", file, "piece");
    const auto& scaffold = Object(json, "scaffold", file);
    s.scaffoldSize = Size(scaffold, "size", file, "scaffold");
    s.scaffoldFriction = Positive(scaffold, "friction", file, "scaffold");
    // An empty section name marks a field at the top level of the file.
    s.groundFriction = Positive(json, "groundFriction", file, "");
    const int initial = RequireField<int>(json, "initialPoolSize", file);
    // Zero is accepted here, unlike in Count: no pieces are then made up front.
    if (initial < 0 || initial > MAX_INITIAL_POOL_SIZE)
        throw ContentError(file, "initialPoolSize", "expected 0 to " + std::to_string(MAX_INITIAL_POOL_SIZE));
    s.initialPoolSize = initial;
    // The one optional field: when absent, the default from the header stays, but a value that is
    // present must still be positive.
    if (json.contains("chainRelaySeconds")) s.chainRelaySeconds = Positive(json, "chainRelaySeconds", file, "");
    const auto& world = Object(json, "world", file);
    // The file gives gravity as a positive strength, which is turned downwards here: 9.81 becomes
    // (0, -9.81, 0). A negative value throws, so a file cannot make pieces fall upwards.
    s.world.gravity = {0.0f, -Positive(world, "gravity", file, "world"), 0.0f};
    s.world.fixedStep = Positive(world, "fixedStep", file, "world");
    s.world.substeps = Count(world, "substeps", file, "world", MAX_SUBSTEPS);
    s.world.solverIterations = Count(world, "solverIterations", file, "world", MAX_SOLVER_ITERATIONS);
    s.world.deactivationTime = Positive(world, "deactivationTime", file, "world");
    s.world.settleLinearSpeed = Positive(world, "settleLinearSpeed", file, "world");
    s.world.settleAngularSpeed = Positive(world, "settleAngularSpeed", file, "world");
    s.world.settleTime = Positive(world, "settleTime", file, "world");
    s.world.standingWakeSpeed = Positive(world, "standingWakeSpeed", file, "world");
    return s;
}

}  // namespace

const DominoTemplateSettings& DominoTemplateSettings::Load(engine::resources::Resources& resources,
                                                           std::string_view path) {
    return resources.Load<DominoTemplateSettings>(path, &FromJson);
}

}  // namespace clackway
