/*
 * Two chains feed the score. Every change in the size of the domino list rewrites the denominator,
 * while each added domino starts a timer that, if the domino passes the check, leads to a one-time
 * watch for its first strike, which raises the numerator. Inject must come before Initialize,
 * which uses both pointers unchecked.
 */
#include "game/levels/Evaluator.h"

#include <algorithm>

#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/RxTime.h"
#include "game/flow/GoalSignal.h"
#include "game/player/Domino.h"
#include "game/player/PlayerFacade.h"

namespace clackway {

void Evaluator::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _player = &container.Resolve<PlayerFacade>();
}

void Evaluator::Initialize() {
    _subscriptions.Add(_player->dominoList().ObserveCountChanged().Subscribe([this](const std::size_t& count) {
        // The cast comes before the subtraction because the count is unsigned: 0 dominoes give -1,
        // raised to 0, where an unsigned 0 - 1 would wrap. 5 dominoes give 4.
        _denominator.setValue(std::max<std::int32_t>(0, static_cast<std::int32_t>(count) - 1));
    }));
    WatchAdditions();
    // The goal ends the watch and starts it again, so dominoes put down after the goal count as well; checks already
    // under way carry on.
    _subscriptions.Add(_signalBus->GetStream<GoalSignal>().Subscribe([this](const GoalSignal&) {
        _additions.Dispose();
        WatchAdditions();
    }));
}

void Evaluator::OnDestroy() {
    _additions.Dispose();
    _checks.Dispose();
    _subscriptions.Dispose();
}

std::int32_t Evaluator::onLineCount() const {
    if (_player == nullptr) return 0;
    const auto& items = _player->dominoList().items();
    return static_cast<std::int32_t>(
        std::count_if(items.begin(), items.end(), [](const Domino* d) { return d->isOnLine(); }));
}

void Evaluator::WatchAdditions() {
    _additions = _player->dominoList().ObserveAdd().Subscribe([this](Domino* const& domino) {
        if (domino) Check(*domino);
    });
}

void Evaluator::Check(Domino& domino) {
    // The domino may be destroyed while the timer runs, so the callback holds it weakly and gives
    // up on null.
    engine::Weak<Domino> weak(&domino);
    _checks.Add(engine::rx::Timer(ON_LINE_CHECK_SECONDS).Subscribe([this, weak](const engine::rx::Unit&) {
        Domino* d = weak.get();
        if (d == nullptr || !d->isActiveAndEnabled() || !d->isOnLine()) return;
        // First() ends the watch after one strike, so a domino hit repeatedly adds only 1.
        _checks.Add(d->TouchedOtherDominoAsObservable().First().Subscribe(
            [this](Domino* const&) { _numerator.setValue(_numerator.value() + 1); }));
    }));
}

}  // namespace clackway
