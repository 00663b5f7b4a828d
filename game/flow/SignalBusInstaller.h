#pragma once
// Installs the project-wide signal bus, and nothing else.
#include "engine/di/Installer.h"

namespace clackway {

class SignalBusInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace clackway
