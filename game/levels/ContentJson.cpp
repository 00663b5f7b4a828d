/*
 * Converts JSON values into points, colours, materials and angles, checking the shape before
 * converting so that a bad value ends in a ContentError with its file and field. ToMaterial builds
 * on ToColor and FieldName, so a bad colour inside a material is reported under the nested path,
 * such as "floor.color" for a material read as "floor".
 */
#include "game/levels/ContentJson.h"

#include <nlohmann/json.hpp>

#include "engine/core/Material.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ResourcesJson.h"

namespace clackway::ContentJson {

glm::vec3 ToVec3(const nlohmann::json& value, const std::string& file, const std::string& field) {
    if (!value.is_array() || value.size() != 3) {
        throw engine::resources::ContentError(file, field, "expected [x, y, z], found " + value.dump());
    }
    glm::vec3 point;
    for (int i = 0; i < 3; ++i) {
        const auto& c = value[static_cast<std::size_t>(i)];
        if (!c.is_number())
            throw engine::resources::ContentError(file, field, "expected numbers, found " + value.dump());
        point[i] = engine::resources::ConvertValue<float>(c, file, field);
    }
    return point;
}

engine::Color ToColor(const nlohmann::json& value, const std::string& file, const std::string& field) {
    // Text is settled here, by returning or throwing, so the array checks below never see it.
    if (value.is_string()) {
        if (auto parsed = engine::Color::ParseHtml(value.get<std::string>())) return *parsed;
        throw engine::resources::ContentError(file, field, "not an HTML colour: " + value.dump());
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        throw engine::resources::ContentError(file, field, "expected [r, g, b] or [r, g, b, a], found " + value.dump());
    }
    // Alpha starts at 1 and the loop overwrites only the channels given: [1, 0.5, 0] becomes the
    // opaque (1, 0.5, 0, 1).
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Written as "not inside the range" instead of "below or above it", so that NaN would be
        // refused as well.
        const auto& c = value[i];
        // Compared as double: a huge number must not be narrowed to float before it is refused.
        if (!c.is_number() || !(c.get<double>() >= 0.0 && c.get<double>() <= 1.0)) {
            throw engine::resources::ContentError(file, field,
                                                  "channels must be numbers in 0..1, found " + value.dump());
        }
        channels[i] = static_cast<float>(c.get<double>());
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

// Name and shader must be present and not empty.
std::shared_ptr<engine::Material> ToMaterial(const nlohmann::json& value, const std::string& file,
                                             const std::string& field) {
    using engine::resources::OptionalField;
    using engine::resources::RequireField;
    if (!value.is_object())
        throw engine::resources::ContentError(file, field, "expected a material object, found " + value.dump());
    auto name = RequireField<std::string>(value, "name", file, field);
    if (name.empty()) throw engine::resources::ContentError(file, FieldName(field, "name"), "empty");
    auto shader = RequireField<std::string>(value, "shader", file, field);
    if (shader.empty()) throw engine::resources::ContentError(file, FieldName(field, "shader"), "empty");
    // The default is a JSON array too, so an omitted colour takes the same route through ToColor
    // and comes out opaque white.
    const auto color = ToColor(OptionalField<nlohmann::json>(value, "color", file, {1, 1, 1, 1}, field), file,
                               FieldName(field, "color"));
    auto material = std::make_shared<engine::Material>(std::move(name), std::move(shader), color);
    material->setMainTexture(OptionalField<std::string>(value, "mainTexture", file, std::string(), field));
    return material;
}

// The angle is neither limited nor wrapped: 450 stays 450 and -90 stays -90.
float ToDegrees(const nlohmann::json& value, const std::string& file, const std::string& field) {
    if (!value.is_number())
        throw engine::resources::ContentError(file, field, "expected an angle in degrees, found " + value.dump());
    return engine::resources::ConvertValue<float>(value, file, field);
}

// Forwards to the engine's own helper, so paths built here are joined the same way as the
// engine's.
std::string FieldName(std::string_view where, std::string_view name) {
    return engine::resources::detail::FieldName(where, name);
}

}  // namespace clackway::ContentJson
