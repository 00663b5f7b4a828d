#pragma once
// Binds the level to play into the game scene's container: the level sets, the LevelVO chosen from saved
// progress (or the one a retry handed over, or the authored override) and the key flag. Runs while the
// container is built, before the scene's component installers; resolves IRemoteConfig and
// LevelProgressSaveData from the container.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/di/Installer.h"
#include "game/levels/LevelMasterAsset.h"
#include "game/levels/LevelMastersAsset.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

// The read-only list of level sets bound by LevelInstaller.
using LevelMastersAssetList = std::vector<const LevelMastersAsset*>;

class LevelInstaller : public engine::di::Installer {
public:
    // The assets must outlive the installer; overrideLevelMaster is normally null.
    explicit LevelInstaller(LevelMastersAssetList levelMastersAssets,
                            const LevelMasterAsset* overrideLevelMaster = nullptr);

    void InstallBindings(engine::di::Container& container) override;

    const LevelMastersAssetList& levelMastersAssets() const { return _levelMastersAssets; }
    const LevelMasterAsset* overrideLevelMaster() const { return _overrideLevelMaster; }

    // The installer as authored in "<path>.json":
    // {"levelMastersAssets": ["levels/LevelMasters01", ...], "overrideLevelMaster": null or "levels/..."}.
    // Throws ContentError naming the file and field.
    static std::unique_ptr<LevelInstaller> Load(engine::resources::Resources& resources,
                                                std::string_view path = DEFAULT_PATH);

    static constexpr std::string_view DEFAULT_PATH = "levels/LevelInstaller";

private:
    LevelMastersAssetList _levelMastersAssets;
    const LevelMasterAsset* _overrideLevelMaster;
};

}  // namespace clackway
