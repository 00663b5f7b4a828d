#pragma once
// Binds the SkinMasterVO of the saved current skin (SkinSaveData.currentSkinCode); a code the catalogue no longer
// has falls back to the default skin.
#include "engine/di/Installer.h"

namespace clackway {

class DominoSkinInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace clackway
