#pragma once
// Binds the player template's own player domino and, unless the current skin is the default one, the skin factory
// that the player and its placed dominoes step through.
#include "engine/di/MonoInstaller.h"

namespace clackway {

class PlayerDomino;

class PlayerInstaller : public engine::di::MonoInstaller {
public:
    explicit PlayerInstaller(PlayerDomino* playerDomino = nullptr) : _playerDomino(playerDomino) {}
    void setPlayerDomino(PlayerDomino* playerDomino) { _playerDomino = playerDomino; }

    // The skin master is the container's SkinMasterVO (none bound counts as the default skin).
    void InstallBindings(engine::di::Container& container) override;

private:
    PlayerDomino* _playerDomino;
};

}  // namespace clackway
