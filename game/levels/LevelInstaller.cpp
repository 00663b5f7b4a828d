/*
 * Decides which level a scene plays and whether its key is enabled, and reads the installer itself
 * from JSON. Load turns content paths into pointers to loaded assets, and InstallBindings later
 * chooses among them. An authored override settles the matter at once; otherwise remote config
 * picks the set, and the number of saved progress records picks the level in it. The key flag is
 * decided last, because it depends on the index of the LevelVO that ends up bound.
 */
#include "game/levels/LevelInstaller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/resources/ResourcesJson.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {
namespace {

bool Contains(const std::vector<std::int32_t>& values, std::int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

LevelInstaller::LevelInstaller(LevelMastersAssetList levelMastersAssets, const LevelMasterAsset* overrideLevelMaster)
    : _levelMastersAssets(std::move(levelMastersAssets)), _overrideLevelMaster(overrideLevelMaster) {}

void LevelInstaller::InstallBindings(engine::di::Container& container) {
    auto& remoteConfig = container.Resolve<IRemoteConfig>();

    // The factory captures its own copy of the list, so it does not reach back into this installer
    // when it runs. The asset pointers in the copy are still shared.
    container.Bind<LevelMastersAssetList>()
        .FromMethod([list = _levelMastersAssets](engine::di::Container&) {
            return std::make_unique<LevelMastersAssetList>(list);
        })
        .AsCached();

    // The flag is a presence: it is bound or not, so it is decided here, from the LevelVO that is bound by now.
    if (_overrideLevelMaster != nullptr) {
        // A retry may already have bound a LevelVO here; it is removed so that the override is the
        // level that gets resolved.
        container.Unbind<LevelVO>();
        // The override plays as index 0, which makes its 1-based key number 1, the value looked up
        // in keyLevels next.
        container.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(_overrideLevelMaster->master(), 0));
        if (Contains(remoteConfig.keyLevels(), 1))
            container.Bind<EnableKeyVO>().FromInstance(std::make_unique<EnableKeyVO>());
        return;
    }

    // With no sets the clamp below would get an upper bound of -1, under its lower bound of 0,
    // which std::clamp does not allow.
    if (_levelMastersAssets.empty()) throw engine::InvalidOperationError("LevelInstaller has no level sets");
    const auto setCount = static_cast<std::int32_t>(_levelMastersAssets.size());
    std::int32_t setIndex = remoteConfig.levelMastersIndex();
    // A bad remote value is logged and moved to the nearest set instead of stopping the scene:
    // with 3 sets, 5 becomes 2 and -1 becomes 0.
    if (setIndex < 0 || setIndex >= setCount) {
        const std::int32_t clamped = std::clamp(setIndex, 0, setCount - 1);
        engine::Log::Error("levelMastersIndex {} is not one of the {} level sets; playing set {}", setIndex, setCount,
                           clamped);
        setIndex = clamped;
    }
    const LevelMastersVO masters = _levelMastersAssets[static_cast<std::size_t>(setIndex)]->GetMasters();
    // Must come before the level choice and the key test, since the latter takes a remainder by
    // this count.
    if (masters.Count() == 0) throw engine::InvalidOperationError(fmt::format("Level set {} has no levels", setIndex));

    // A LevelVO handed to the scene loader (a retry) is bound in this scene's own container and replayed unchanged;
    // one bound further up (a parent scene's level) is no retry of this scene.
    if (!container.HasLocalBinding<LevelVO>()) {
        // The LevelVO stores the raw progress count, not the position chosen from it, so its index
        // keeps growing past the size of the set.
        const auto index = static_cast<std::int32_t>(container.Resolve<LevelProgressSaveData>().Count());
        container.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(masters.GetClampedLevel(index), index));
    }

    // Keys follow the progress index wrapped by the set's size, not the position the cycle chose.
    const LevelVO& level = container.Resolve<LevelVO>();
    // In a set of 10, index 23 gives 23 % 10 + 1 = 4, so the key is enabled when keyLevels
    // contains 4, whichever level GetClampedLevel returned.
    if (Contains(remoteConfig.keyLevels(), level.index() % masters.Count() + 1)) {
        container.Bind<EnableKeyVO>().FromInstance(std::make_unique<EnableKeyVO>());
    }
}

std::unique_ptr<LevelInstaller> LevelInstaller::Load(engine::resources::Resources& resources, std::string_view path) {
    using engine::resources::ContentError;
    const std::string file = resources.Resolve(path).string();
    const nlohmann::json& json = resources.LoadJson(path);
    const auto paths = engine::resources::RequireField<nlohmann::json>(json, "levelMastersAssets", file);
    if (!paths.is_array() || paths.empty()) {
        throw ContentError(file, "levelMastersAssets", "expected a non-empty array of level set paths");
    }
    LevelMastersAssetList sets;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string field = fmt::format("levelMastersAssets[{}]", i);
        if (!paths[i].is_string()) throw ContentError(file, field, "expected a content path, found " + paths[i].dump());
        try {
            // Only the address is kept, so the resources holding the set must outlive the
            // installer.
            sets.push_back(&LevelMastersAsset::Load(resources, paths[i].get<std::string>()));
        } catch (const std::exception& error) {
            // The inner message is wrapped so that the error also names the entry that refers to
            // the set: a failure in the second path is reported under levelMastersAssets[1].
            throw ContentError(file, field, error.what());
        }
    }
    const LevelMasterAsset* overrideLevelMaster = nullptr;
    const auto overridePath =
        engine::resources::OptionalField<std::string>(json, "overrideLevelMaster", file, std::string());
    // Without a path the pointer stays null, which InstallBindings reads as no override.
    if (!overridePath.empty()) {
        try {
            overrideLevelMaster = &LevelMasterAsset::Load(resources, overridePath);
        } catch (const std::exception& error) {
            throw ContentError(file, "overrideLevelMaster", error.what());
        }
    }
    return std::make_unique<LevelInstaller>(std::move(sets), overrideLevelMaster);
}

}  // namespace clackway
