#include "game/progression/continue/ContinueSceneLoop.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/continue/ContinueButton.h"

namespace clackway {

using State = ContinueSignal::State;

void ContinueSceneLoop::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _sceneLoader = &container.Resolve<ContinueSceneLoader>();
}

void ContinueSceneLoop::Initialize() {
    _noThanks.gameObject().SetActive(false);
    StartRoutine(ShowNoThanksCoroutine());
    StartRoutine(DecideCoroutine());
}

engine::Routine ContinueSceneLoop::ShowNoThanksCoroutine() {
    co_await engine::WaitForSecondsRealtime(NO_THANKS_DELAY_SEC);
    _noThanks.gameObject().SetActive(true);
}

engine::Routine ContinueSceneLoop::DecideCoroutine() {
    // All three sources are armed at once, advert or not: the countdown and the no-thanks text must be able to
    // end the offer even when no advert ever loads (the game stands frozen until it ends). The advert button
    // itself can only be pressed while an advert is loaded.
    const engine::rx::Observable<State> sources = engine::rx::Observable<State>::Merge(
        _continueButton.CountdownAsync().Select([](const engine::rx::Unit&) { return State::Rejected; }),
        _noThanks.OnClickAsObservable().Select([](const engine::rx::Unit&) { return State::Rejected; }),
        _continueButton.OnClickAsObservable().Select([](const engine::rx::Unit&) { return State::Accepted; }));
    // Taking the first value drops the other sources and cancels the countdown.
    const State choice = co_await engine::Await(sources.First());

    State result = State::Rejected;
    if (choice == State::Accepted) {
        _phase = Phase::ShowingAd;
        const bool rewarded = co_await engine::Await(_continueButton.ShowAdAsync());
        result = rewarded ? State::Accepted : State::Rejected;
    }
    Fire(result);

    _phase = Phase::Unloading;
    co_await engine::Await(_sceneLoader->UnloadAsync());
}

void ContinueSceneLoop::Fire(State state) {
    if (_decision) return;
    _decision = state;
    _signalBus->Fire(ContinueSignal(state));
}

}  // namespace clackway
