#pragma once
// The authored skin asset: the coin, reward and key skin lists as entered, turned once per asset object
// into the read-only catalogue.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "game/progression/SkinMastersVO.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class SkinMastersAsset {
public:
    static constexpr std::string_view RESOURCE_PATH = "catalogue/skins";

    // One authored entry. skinResourcesPaths is filled by the content tooling; an empty list means the
    // preview model alone.
    struct SkinMaster {
        std::string code;
        std::string previewResourcesPath;
        std::vector<std::string> skinResourcesPaths;
        std::vector<engine::Color> particleColors{engine::Color{1.0f, 1.0f, 1.0f, 1.0f}};
    };

    SkinMastersAsset() = default;
    SkinMastersAsset(std::vector<SkinMaster> coinUnlockables, std::vector<SkinMaster> rewardUnlockables,
                     std::vector<SkinMaster> keyUnlockables);
    SkinMastersAsset(const SkinMastersAsset& other);
    SkinMastersAsset& operator=(const SkinMastersAsset& other);
    SkinMastersAsset(SkinMastersAsset&&) noexcept = default;
    SkinMastersAsset& operator=(SkinMastersAsset&&) noexcept = default;
    ~SkinMastersAsset();

    // The asset at a resource path ("catalogue/skins" is content/catalogue/skins.json); cached by the resources.
    // Malformed content throws engine::resources::ContentError naming the file and the field.
    static const SkinMastersAsset& Load(engine::resources::Resources& resources, std::string_view path = RESOURCE_PATH);

    std::vector<SkinMaster> coinUnlockables;
    std::vector<SkinMaster> rewardUnlockables;
    std::vector<SkinMaster> keyUnlockables;

    // The catalogue of the three lists, built on the first read; later reads answer the same object.
    const SkinMastersVO& masters() const;

private:
    mutable std::unique_ptr<SkinMastersVO> _masters;
};

}  // namespace clackway
