/*
 * Chooses the skin that a container offers and binds it there. InstallBindings takes one of three
 * routes: an override model, the point gauge if the remote config turns it on, or a skin granted
 * at certain level numbers. The gauge and level routes both pick through FirstNotOwned, which
 * walks the reward skins in their list order and passes over owned ones. When either finds nothing
 * to offer, it binds nothing. Of the three, only the gauge route changes saved state.
 */
#include "game/progression/NewSkinInstaller.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/resources/Resources.h"
#include "game/levels/LevelVO.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/new_skin/NewSkinVO.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {
namespace {

// Goes once round the list as a ring: with 4 rewards and from at 3 it tries 3, 0, 1 and 2. A from
// equal to the size starts at 0 again. An empty list skips the loop, and with it the modulo by
// zero, and gives null.
const SkinMasterVO* FirstNotOwned(std::span<const SkinMasterVO> rewards, const SkinSaveData& skins, std::size_t from) {
    for (std::size_t step = 0; step < rewards.size(); ++step) {
        const SkinMasterVO& candidate = rewards[(from + step) % rewards.size()];
        if (!skins.HasSkin(candidate)) return &candidate;
    }
    return nullptr;
}

// Searches the reward skins alone, so a code known only outside them gives null.
const SkinMasterVO* FindReward(std::span<const SkinMasterVO> rewards, std::string_view code) {
    for (const auto& master : rewards)
        if (master.code() == code) return &master;
    return nullptr;
}

// Keeps the gauge's target current and snapshots it; answers nothing when no gauge runs this level.
std::optional<SkinPointVO> SetUpSkinPoint(const SkinMastersVO& masters, const SkinSaveData& skins,
                                          SkinPointSaveData& gauge, const RequiredSkinPointMasterAsset& required) {
    const auto rewards = masters.rewardUnlockables();
    // Has to come first: the lines below dereference the target without a null check, which relies
    // on at least one reward skin still being unowned.
    if (skins.HasAllSkins(rewards)) {
        gauge.Reset();
        gauge.Save();
        return std::nullopt;
    }

    const SkinMasterVO* target = nullptr;
    if (!gauge.currentSkinCode()) {
        target = FirstNotOwned(rewards, skins, 0);
        gauge.setCurrentSkinCode(target->code());
        gauge.Save();
    } else {
        const std::string& code = *gauge.currentSkinCode();
        target = FindReward(rewards, code);
        if (!target)
            engine::Log::Warning("Skin-point target {} is no reward skin any more; moving to the next one", code);
        // Obtained some other way (or gone from the catalogue): the gauge moves on and its points are dropped.
        if (!target || skins.HasSkin(*target)) {
            target = NewSkinInstaller::PickNextSkinMaster(masters, skins, code);
            gauge.setCurrentSkinCode(target->code());
            gauge.ResetPoint();
            // One save after both changes, so the new target is stored together with its cleared
            // points.
            gauge.Save();
        }
    }

    // Looked up from the final target, after any move above, so the snapshot names the skin that
    // follows the one now being worked towards.
    const SkinMasterVO* next = NewSkinInstaller::PickNextSkinMaster(masters, skins, target->code());
    return SkinPointVO(*target, required.CalcRequiredPoint(gauge.previewCount()), gauge.point(),
                       target->thumbnailPath(), next ? std::optional<std::string>(next->code()) : std::nullopt);
}

}  // namespace

const SkinMasterVO* NewSkinInstaller::PickNextSkinMaster(const SkinMastersVO& masters, const SkinSaveData& skins,
                                                         std::string_view code) {
    const auto rewards = masters.rewardUnlockables();
    const SkinMasterVO* master = masters[code];
    if (skins.HasAllSkins(rewards) && (!master || skins.HasSkin(*master))) return nullptr;
    std::size_t from = 0;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].code() == code) {
            from = i + 1;
            break;
        }
    }
    // Starts just behind the given code and reaches that code last: for rewards A, B, C and code B
    // the order is C, A, B. A code that is not among the rewards leaves from at 0, so the search
    // begins with A.
    return FirstNotOwned(rewards, skins, from);
}

// The remainder is 0 at StartLevel itself and again each LevelStep levels further on.
bool NewSkinInstaller::IsTargetLevel(std::int32_t levelNumber) {
    return (levelNumber - StartLevel) % LevelStep == 0;
}

const SkinMasterVO* NewSkinInstaller::PickLevelStepSkin(const SkinMastersVO& masters, const SkinSaveData& skins,
                                                        std::int32_t levelNumber) {
    const auto rewards = masters.rewardUnlockables();
    if (skins.HasAllSkins(rewards) || !IsTargetLevel(levelNumber)) return nullptr;
    // Counts the steps since StartLevel, so that level gives 0 and the next target level 1. The
    // step picks where the search starts, not the skin itself: with 3 rewards, step 4 starts at
    // index 1 and moves on if that one is owned.
    const auto step = static_cast<std::size_t>((levelNumber - StartLevel) / LevelStep);
    return FirstNotOwned(rewards, skins, step % rewards.size());
}

void NewSkinInstaller::InstallOverrideSkin(engine::di::Container& container, const engine::Prefab& model) {
    auto master = std::make_unique<SkinMasterVO>(model.name, "");
    // The master's only model path is its empty preview path: this container's models answer it with the override.
    auto models = std::make_unique<DominoSkinModels>(engine::resources::Resources::Instance());
    models->Register(master->previewResourcesPath(), model);
    // Both bindings precede the instantiation, because the copy is created through this container
    // and its components can only resolve what is already bound.
    container.Bind<DominoSkinModels>().FromInstance(std::move(models));
    container.Bind<SkinMasterVO>().FromInstance(std::move(master));
    engine::GameObject& copy = engine::di::InstantiatePrefab(container, model);
    DominoSkin* skin = copy.GetComponentInChildren<DominoSkin>(true);
    if (skin == nullptr) {
        // Without the component there is nothing to bind as DominoSkin, so the copy is destroyed
        // and not left behind as a stray object.
        engine::Destroy(copy);
        engine::Log::Error("Override skin model {} has no DominoSkin; it is not applied", model.name);
        return;
    }
    container.BindInstance(*skin);
}

void NewSkinInstaller::InstallBindings(engine::di::Container& container) {
    // The override ends the installation here, before the remote config, the catalogue or the
    // owned skins are resolved.
    if (_overrideSkinModel) {
        InstallOverrideSkin(container, *_overrideSkinModel);
        return;
    }
    const auto& masters = container.Resolve<SkinMastersVO>();
    const auto& skins = container.Resolve<SkinSaveData>();
    const auto& remoteConfig = container.Resolve<IRemoteConfig>();

    // With the gauge on, the method returns even when there is no snapshot: the level route is an
    // alternative to the gauge, not a fallback for it.
    if (remoteConfig.skinPoint()) {
        std::optional<SkinPointVO> snapshot = SetUpSkinPoint(masters, skins, container.Resolve<SkinPointSaveData>(),
                                                             container.Resolve<RequiredSkinPointMasterAsset>());
        if (snapshot) container.Bind<SkinPointVO>().FromInstance(std::make_unique<SkinPointVO>(std::move(*snapshot)));
        return;
    }

    // A container without a level is a valid case and simply gets no reward, hence TryResolve and
    // not Resolve.
    const LevelVO* level = container.TryResolve<LevelVO>();
    if (!level) return;
    if (const SkinMasterVO* granted = PickLevelStepSkin(masters, skins, level->number()))
        container.Bind<NewSkinVO>().FromInstance(std::make_unique<NewSkinVO>(*granted));
}

}  // namespace clackway
