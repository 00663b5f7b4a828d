#pragma once
// Binds the game scene's signal handlers: analytics of the level's events, the saves at a clear, the adverts
// between levels and the next-level and retry reloads. They live as long as the game scene's container.
#include "engine/di/Installer.h"

namespace clackway {

class AnalyticsReporter;
class IRemoteConfig;
class LevelVO;

class GameSignalInstaller : public engine::di::Installer {
public:
    // Resolves IRemoteConfig, the level's LevelVO and the AnalyticsReporter, then binds the handlers in order.
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace clackway
