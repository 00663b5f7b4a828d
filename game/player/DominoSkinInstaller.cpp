#include "game/player/DominoSkinInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {

void DominoSkinInstaller::InstallBindings(engine::di::Container& container) {
    const auto& masters = container.Resolve<SkinMastersVO>();
    const auto& saveData = container.Resolve<SkinSaveData>();
    const SkinMasterVO* master = masters[saveData.currentSkinCode()];
    if (master == nullptr) {
        engine::Log::Warning("Saved skin {} is not in the catalogue; the default skin is applied",
                             saveData.currentSkinCode());
        master = &SkinMasterVO::Default();
    }
    // The catalogue's own object is bound (readers compare it with SkinMasterVO::Default() by identity); value
    // objects have no setters, so nobody can change it through the binding.
    container.Bind<SkinMasterVO>().FromMethod([master](engine::di::Container&) {
        return const_cast<SkinMasterVO*>(master);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    });
}

}  // namespace clackway
