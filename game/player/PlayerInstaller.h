#pragma once
// Binds the player template's own player domino and, unless the current skin is the default one, the skin factory
// that the player and its placed dominoes step through. Also holds the physics layer rules the player relies on.
#include "engine/di/MonoInstaller.h"

namespace engine::physics {
class PhysicsSystem;
}

namespace clackway {

class PlayerDomino;

class PlayerInstaller : public engine::di::MonoInstaller {
public:
    explicit PlayerInstaller(PlayerDomino* playerDomino = nullptr) : _playerDomino(playerDomino) {}
    void setPlayerDomino(PlayerDomino* playerDomino) { _playerDomino = playerDomino; }

    // The skin master is the container's SkinMasterVO (none bound counts as the default skin).
    void InstallBindings(engine::di::Container& container) override;

    // The player's body passes through pieces, scaffolds and line triggers (its contact volume judges pieces
    // instead); the contact volume, on the default layer, does not see line triggers or scaffolds.
    static void ConfigureLayers(engine::physics::PhysicsSystem& physics);

private:
    PlayerDomino* _playerDomino;
};

}  // namespace clackway
