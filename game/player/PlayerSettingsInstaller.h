#pragma once
// Replaces the player's tuning record in its container with the remote one, when the remote configuration
// carries a readable record; otherwise the record from above stays in force.
#include "engine/di/MonoInstaller.h"

namespace clackway {

class PlayerSettingsInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace clackway
