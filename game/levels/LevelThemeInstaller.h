#pragma once
// Binds the level's theme into the game scene's container: chosen by the level's index, or forced by the
// debug theme number. While its object lives, a change of the debug theme number replays the level (a
// RetrySignal with the coin value the scene was loaded with) so the new theme is bound.
#include <optional>

#include "engine/di/MonoInstaller.h"
#include "game/progression/CoinBalanceVO.h"

namespace engine::di {
class SignalBus;
}

namespace clackway {

class DebugSettings;

class LevelThemeInstaller : public engine::di::MonoInstaller {
public:
    // Resolves DebugSettings, the theme list (LevelThemeMasterVOList), the signal bus and, if bound, the
    // scene's CoinBalanceVO; the LevelVO is read when the theme is first requested.
    void InstallBindings(engine::di::Container& container) override;

    void Start() override;

private:
    DebugSettings* _debugSettings = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    std::optional<CoinBalanceVO> _coin;
};

}  // namespace clackway
