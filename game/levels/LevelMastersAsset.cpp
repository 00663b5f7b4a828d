/*
 * Holds a level set as pointers to separately loaded level assets, and turns them into the value
 * set the game plays.
 */
#include "game/levels/LevelMastersAsset.h"

#include <fmt/format.h>

#include "engine/resources/ResourcesJson.h"

namespace clackway {

LevelMastersAsset::LevelMastersAsset(std::vector<const LevelMasterAsset*> assets) : _assets(std::move(assets)) {}

LevelMastersVO LevelMastersAsset::GetMasters() const {
    // The masters are copied, so a later setMaster on an asset does not reach a set already handed
    // out.
    std::vector<LevelMasterVO> masters;
    masters.reserve(_assets.size());
    for (const LevelMasterAsset* asset : _assets) masters.push_back(asset->master());
    return LevelMastersVO(std::move(masters));
}

LevelMastersAsset LevelMastersAsset::FromJson(engine::resources::Resources& resources, const nlohmann::json& json,
                                              const std::string& file) {
    using engine::resources::ContentError;
    const auto paths = engine::resources::RequireField<nlohmann::json>(json, "assets", file);
    if (!paths.is_array() || paths.empty())
        throw ContentError(file, "assets", "expected a non-empty array of level paths");
    std::vector<const LevelMasterAsset*> assets;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string field = fmt::format("assets[{}]", i);
        // Checked before the conversion below, so that a number or null is shown in the message as
        // it was written.
        if (!paths[i].is_string()) throw ContentError(file, field, "expected a content path, found " + paths[i].dump());
        try {
            assets.push_back(&LevelMasterAsset::Load(resources, paths[i].get<std::string>()));
        } catch (const ContentError& error) {
            // The level file's own error says what is wrong inside it; this says who refers to it.
            throw ContentError(file, field, error.what());
        } catch (const std::exception& error) {
            // Failures of other kinds become a ContentError as well, so they too name the set's
            // file and the entry at fault.
            throw ContentError(file, field, error.what());
        }
    }
    return LevelMastersAsset(std::move(assets));
}

const LevelMastersAsset& LevelMastersAsset::Load(engine::resources::Resources& resources, std::string_view path) {
    // The parser needs the resources again, because FromJson loads each listed level through them
    // while the set itself is still being built.
    return resources.Load<LevelMastersAsset>(path, [&resources](const nlohmann::json& json, const std::string& file) {
        return FromJson(resources, json, file);
    });
}

}  // namespace clackway
