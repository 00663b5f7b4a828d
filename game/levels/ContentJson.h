#pragma once
// Readers for the value shapes that content files share: points and colours.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {
class Material;
}

namespace clackway::ContentJson {

// A point written as [x, y, z] of finite numbers; anything else throws ContentError naming the file and field.
glm::vec3 ToVec3(const nlohmann::json& value, const std::string& file, const std::string& field);

// A colour written as [r, g, b] or [r, g, b, a] with channels in 0..1, or as "#RRGGBB" / "#RRGGBBAA";
// anything else throws ContentError naming the file and field.
engine::Color ToColor(const nlohmann::json& value, const std::string& file, const std::string& field);

// A material written as {"name": "...", "shader": "...", "color": [r, g, b, a], "mainTexture": "..."} (colour and
// texture optional); anything else throws ContentError naming the file and field.
std::shared_ptr<engine::Material> ToMaterial(const nlohmann::json& value, const std::string& file,
                                             const std::string& field);

// A rotation about the vertical axis in degrees; anything but a finite number throws ContentError.
float ToDegrees(const nlohmann::json& value, const std::string& file, const std::string& field);

// "where.name", or "name" at the top level.
std::string FieldName(std::string_view where, std::string_view name);

}  // namespace clackway::ContentJson
