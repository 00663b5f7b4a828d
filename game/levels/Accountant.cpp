/*
 * Feeds one reactive balance from two sources: pick-up signals, and domino watches made on the
 * first qualifying StartTopplingSignal. Injection seeds the balance before it subscribes to
 * anything, and both sources go through Add, so the same cap holds for both.
 */
#include "game/levels/Accountant.h"

#include <limits>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/Coin.h"
#include "game/levels/Environments.h"
#include "game/player/Domino.h"
#include "game/player/PlayerFacade.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

void Accountant::Inject(engine::di::Container& container) {
    const IRemoteConfig& remoteConfig = container.Resolve<IRemoteConfig>();
    _startBalance = container.Resolve<CoinBalanceVO>();
    // Also with the coin feature off: the level-cleared save must not wipe the coins the player holds.
    setBalance(_startBalance.value());
    if (!remoteConfig.coin()) return;

    _player = &container.Resolve<PlayerFacade>();
    _environments = &container.Resolve<Environments>();
    auto& bus = container.Resolve<engine::di::SignalBus>();
    Own(bus.Subscribe<GetCoinSignal>([this](const GetCoinSignal& signal) { Add(signal.coin().value()); }));
    // The filter stands before First, so a signal sent while skin points are on does not use up
    // the single run.
    Own(bus.GetStream<StartTopplingSignal>()
            .Where([config = &remoteConfig](const StartTopplingSignal&) { return !config->skinPoint(); })
            .First()
            .Subscribe([this](const StartTopplingSignal&) { PayForToppling(); }));
}

void Accountant::Add(std::int32_t amount) {
    // The room left is compared instead of the sum, which could overflow. The balance is never
    // negative, so the subtraction itself stays in range. At 2147483640 the room is 7, so adding
    // 10 stores 2147483647.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - balance();
    setBalance(amount > room ? std::numeric_limits<std::int32_t>::max() : balance() + amount);
}

void Accountant::PayForToppling() {
    const auto watch = [this](Domino& domino) {
        // The current state is skipped: only a topple from now on pays.
        _toppling.Add(
            domino.IsToppling().Skip(1).Where([](bool toppling) { return toppling; }).First().Subscribe([this](bool) {
                Add(1);
            }));
    };
    for (Domino* domino : _player->dominoList()) watch(*domino);
    for (Domino* domino : _environments->dominoes()) watch(*domino);
}

}  // namespace clackway
