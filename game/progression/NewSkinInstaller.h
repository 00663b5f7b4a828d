#pragma once
// Skin-grant set-up of the game scene, run at every level start: in skin-point mode it keeps the gauge's
// target skin current and binds a SkinPointVO; in level-step mode it binds a NewSkinVO on every fifth
// level from level 3. With every reward skin owned it binds neither.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

namespace clackway {

class SkinMasterVO;
class SkinMastersVO;
class SkinSaveData;

class NewSkinInstaller : public engine::di::Installer {
public:
    static constexpr std::int32_t StartLevel = 3;
    static constexpr std::int32_t LevelStep = 5;

    NewSkinInstaller() = default;
    // With an override skin model (editor testing) the set-up binds only that model: a SkinMasterVO named after it
    // and a fresh DominoSkin instance of it; the placed dominoes then cycle that one model.
    explicit NewSkinInstaller(std::optional<engine::Prefab> overrideSkinModel)
        : _overrideSkinModel(std::move(overrideSkinModel)) {}

    // Resolves the level (optional), IRemoteConfig, SkinPointSaveData, SkinSaveData, SkinMastersVO and
    // RequiredSkinPointMasterAsset from the container, then binds what the level grants.
    void InstallBindings(engine::di::Container& container) override;

    // The reward skin that follows the skin `code`, wrapping around and skipping owned ones; it can be that
    // skin itself when it is the only one not owned. Null when that skin and every reward skin are owned.
    // A code that is not a reward skin starts the walk at the first reward skin.
    static const SkinMasterVO* PickNextSkinMaster(const SkinMastersVO& masters, const SkinSaveData& skins,
                                                  std::string_view code);

    // True for the levels that grant a skin in level-step mode: 3, 8, 13, ...
    static bool IsTargetLevel(std::int32_t levelNumber);
    // The skin a target level grants: from the reward skin at ((number - 3) / 5) mod count on, the first
    // not owned. Null when every reward skin is owned or the level is no target level.
    static const SkinMasterVO* PickLevelStepSkin(const SkinMastersVO& masters, const SkinSaveData& skins,
                                                 std::int32_t levelNumber);

private:
    void InstallOverrideSkin(engine::di::Container& container, const engine::Prefab& model);

    std::optional<engine::Prefab> _overrideSkinModel;
};

}  // namespace clackway
