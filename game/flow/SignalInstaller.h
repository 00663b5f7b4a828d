#pragma once
// Declares every signal of the game on the project-wide bus, so that each scene can fire and hear them, and
// loads the game scene on every LoadLevelSignal (through the project's GameSceneLoader).
#include "engine/di/Installer.h"

namespace clackway {

class SignalInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace clackway
