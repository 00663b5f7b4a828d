/*
 * Chooses the scene's theme and replays the level when the debug theme number changes.
 * InstallBindings must run before Start, since it stores the settings, signal bus and coin value
 * that Start and its subscription use.
 */
#include "game/levels/LevelThemeInstaller.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/RetrySignal.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/levels/LevelVO.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void LevelThemeInstaller::InstallBindings(engine::di::Container& container) {
    _debugSettings = &container.Resolve<DebugSettings>();
    // The bus is optional: without it the theme is still bound, and Start merely gives up
    // reloading.
    _signalBus = container.TryResolve<engine::di::SignalBus>();
    if (const auto* coin = container.TryResolve<CoinBalanceVO>()) _coin = *coin;

    const LevelThemeMasterVOList& themes = container.Resolve<LevelThemeMasterVOList>();
    if (themes.empty()) {
        // Nothing to cycle through: the level keeps the default look rather than failing to load.
        engine::Log::Error("No level themes are authored; the default theme is used");
        container.Bind<LevelThemeMasterVO>()
            .FromMethod([](engine::di::Container& c) {
                return std::make_unique<LevelThemeMasterVO>(c.Resolve<DefaultLevelThemeMasterVO>());
            })
            .AsCached();
        return;
    }

    const auto count = static_cast<std::int32_t>(themes.size());
    const std::int32_t debugNumber = _debugSettings->levelThemeNumber();
    // Zero or less means no forced theme, so the level index decides: with 4 themes, index 9 takes
    // position 1. The factory refers to the theme list by reference, so the list must still exist
    // when the theme is requested.
    if (debugNumber <= 0) {
        container.Bind<LevelThemeMasterVO>()
            .FromMethod([&themes, count](engine::di::Container& c) {
                const std::int32_t index = c.Resolve<LevelVO>().index();
                return std::make_unique<LevelThemeMasterVO>(themes[static_cast<std::size_t>(index % count)]);
            })
            .AsCached();
    } else {
        // The debug number counts from 1 and wraps: with 4 themes, 6 gives (6 - 1) % 4 = 1, the
        // second theme.
        container.Bind<LevelThemeMasterVO>().FromInstance(
            std::make_unique<LevelThemeMasterVO>(themes[static_cast<std::size_t>((debugNumber - 1) % count)]));
    }
}

void LevelThemeInstaller::Start() {
    if (_debugSettings == nullptr) return;
    if (_signalBus == nullptr) {
        engine::Log::Warning("LevelThemeInstaller has no signal bus; theme changes will not reload the level");
        return;
    }
    // The first value delivered is skipped; if that is the current number, replayed on
    // subscribing, acting on it would reload the level at every start. The callback uses this
    // object, so the subscription is handed to Own.
    Own(_debugSettings->LevelThemeNumber().Skip(1).Subscribe(
        [this](const std::int32_t&) { _signalBus->Fire(RetrySignal(_coin)); }));
}

}  // namespace clackway
