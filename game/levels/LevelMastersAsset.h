#pragma once
// An authored level set: the level assets in play order. Loaded from "<path>.json" under content/,
// which lists the content paths of its levels.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelMasterAsset.h"
#include "game/levels/LevelMastersVO.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class LevelMastersAsset {
public:
    // The assets must outlive this set (they are the resource store's or the caller's).
    explicit LevelMastersAsset(std::vector<const LevelMasterAsset*> assets);

    std::span<const LevelMasterAsset* const> assets() const { return _assets; }
    // A new set of each asset's master, in order.
    LevelMastersVO GetMasters() const;

    // {"assets": ["levels/set2/Level01", ...]}: at least one level; each path is loaded through the
    // resources. Throws ContentError naming the file and field.
    static LevelMastersAsset FromJson(engine::resources::Resources& resources, const nlohmann::json& json,
                                      const std::string& file);
    static const LevelMastersAsset& Load(engine::resources::Resources& resources, std::string_view path);

private:
    std::vector<const LevelMasterAsset*> _assets;
};

}  // namespace clackway
