/*
 * Reads the stage palette into a map from key to material and friction, and refuses one that lacks
 * a default key. Load passes FromJson to the resources as the parser, and box parsing then looks
 * entries up through Find.
 */
#include "game/levels/StageMaterials.h"

#include "engine/core/Material.h"
#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {

// The pointer leads into the map's own entry, so it is valid only while this palette lives.
const StageMaterials::Entry* StageMaterials::Find(std::string_view key) const {
    const auto found = _entries.find(key);
    return found == _entries.end() ? nullptr : &found->second;
}

StageMaterials StageMaterials::FromJson(const nlohmann::json& json, const std::string& file) {
    using engine::resources::ContentError;
    using engine::resources::RequireField;
    if (!json.is_object()) throw ContentError(file, {}, "expected an object of palette entries");
    StageMaterials palette;
    for (const auto& [key, value] : json.items()) {
        Entry entry;
        entry.material = ContentJson::ToMaterial(RequireField<nlohmann::json>(value, "material", file, key), file,
                                                 ContentJson::FieldName(key, "material"));
        entry.friction = RequireField<float>(value, "friction", file, key);
        // Written as a negated comparison so that NaN is refused along with negative values; zero
        // is allowed.
        if (!(entry.friction >= 0.0f)) throw ContentError(file, ContentJson::FieldName(key, "friction"), "negative");
        palette._entries.emplace(key, std::move(entry));
    }
    // Checked once everything is read, so the order of keys does not matter and further keys are
    // welcome.
    for (const std::string_view key : {FLOOR, WALL, BUMPER, LINE}) {
        if (!palette.Find(key)) throw ContentError(file, std::string(key), "missing");
    }
    return palette;
}

const StageMaterials& StageMaterials::Load(engine::resources::Resources& resources, std::string_view path) {
    return resources.Load<StageMaterials>(
        path, [](const nlohmann::json& json, const std::string& file) { return FromJson(json, file); });
}

}  // namespace clackway
