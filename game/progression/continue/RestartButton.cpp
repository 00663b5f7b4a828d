/*
 * Turns the first click into one retry signal carrying the balance stored at injection, so Inject
 * has to run before a click arrives.
 */
#include "game/progression/continue/RestartButton.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "game/flow/FailedRetrySignal.h"

namespace clackway {

void RestartButton::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _coin = container.Resolve<CoinBalanceVO>();
}

void RestartButton::Initialize() {
    Own(_graphic.OnClickAsObservable().First().Subscribe([this](const engine::rx::Unit&) {
        // Set before firing, so a signal handler already sees hasFired() as true.
        _fired = true;
        _signalBus->Fire(FailedRetrySignal(_coin));
    }));
}

}  // namespace clackway
