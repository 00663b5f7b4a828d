/*
 * Parses a theme document into a default theme and a list with at least one entry. Both go through
 * ThemeFromJson, which builds the four materials and the line colour and carries a location string
 * along, so that an error names the exact field. Load hands FromJson to the resources as the
 * parser, and an exception thrown there means no asset is built.
 */
#include "game/levels/LevelThemeMastersAsset.h"

#include <fmt/format.h>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

using ContentJson::FieldName;
using engine::resources::ContentError;
using engine::resources::OptionalField;
using engine::resources::RequireField;

// An absent field falls back to a null value, so leaving a material out and writing null both give
// a null pointer. Anything else has to parse as a material.
std::shared_ptr<engine::Material> MaterialFromJson(const nlohmann::json& theme, std::string_view name,
                                                   const std::string& file, const std::string& where) {
    const auto value = OptionalField<nlohmann::json>(theme, name, file, nlohmann::json(), where);
    if (value.is_null()) return nullptr;
    return ContentJson::ToMaterial(value, file, FieldName(where, name));
}

LevelThemeMasterVO ThemeFromJson(const nlohmann::json& theme, const std::string& file, const std::string& where) {
    if (!theme.is_object()) throw ContentError(file, where, "expected a theme object, found " + theme.dump());
    // The contains test must come first: on a const object, operator[] with a missing key is
    // undefined behaviour, not a null result.
    const auto lineColor = theme.contains("lineColor") && !theme["lineColor"].is_null()
                               ? ContentJson::ToColor(theme["lineColor"], file, FieldName(where, "lineColor"))
                               : LevelThemeMasterVO::DEFAULT_LINE_COLOR;
    return LevelThemeMasterVO(MaterialFromJson(theme, "stage", file, where),
                              MaterialFromJson(theme, "playerDomino", file, where),
                              MaterialFromJson(theme, "environmentsDomino", file, where),
                              MaterialFromJson(theme, "background", file, where), lineColor);
}

}  // namespace

LevelThemeMastersAsset LevelThemeMastersAsset::FromJson(const nlohmann::json& json, const std::string& file) {
    const auto defaultTheme = DefaultLevelThemeMasterVO(
        ThemeFromJson(RequireField<nlohmann::json>(json, "defaultTheme", file), file, "defaultTheme"));
    const auto themes = RequireField<nlohmann::json>(json, "themes", file);
    // The constructor does not check for an empty list, so this is where themes() gets its
    // guarantee of at least one entry.
    if (!themes.is_array() || themes.empty())
        throw ContentError(file, "themes", "expected a non-empty array of themes");
    LevelThemeMasterVOList list;
    // A fault in the third theme is reported under "themes[2]".
    for (std::size_t i = 0; i < themes.size(); ++i)
        list.push_back(ThemeFromJson(themes[i], file, fmt::format("themes[{}]", i)));
    return LevelThemeMastersAsset(defaultTheme, std::move(list));
}

const LevelThemeMastersAsset& LevelThemeMastersAsset::Load(engine::resources::Resources& resources,
                                                           std::string_view path) {
    return resources.Load<LevelThemeMastersAsset>(
        path, [](const nlohmann::json& json, const std::string& file) { return FromJson(json, file); });
}

}  // namespace clackway
