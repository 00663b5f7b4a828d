/*
 * Runs one level from placing the player to loading a result scene. Initialize sets up the lasting
 * signal reactions and then starts RunCoroutine, which alternates player control with the continue
 * offer until the goal is reached or the offer is refused. The other coroutines are awaited one at
 * a time, so each stage finishes before the next begins. They share the player facade with its
 * domino list and the global time scale, which the offer lowers and later stages need back at 1.
 */
#include "game/flow/GameSceneLoop.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/RxTime.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LevelGroup.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/flow/TapToDefeat.h"
#include "game/flow/TutorialGroup.h"
#include "game/levels/Accountant.h"
#include "game/levels/Environments.h"
#include "game/levels/Evaluator.h"
#include "game/levels/Goal.h"
#include "game/levels/LevelVO.h"
#include "game/player/Domino.h"
#include "game/player/DominoPutAnimator.h"
#include "game/player/EffectCamera.h"
#include "game/player/FallingDetector.h"
#include "game/player/GameCamera.h"
#include "game/player/GoalDetector.h"
#include "game/player/ObservableFloatingStartPositionInput.h"
#include "game/player/PlayerDomino.h"
#include "game/player/PlayerFacade.h"
#include "game/player/TargetFollower.h"
#include "game/player/TopplingDetector.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinPointDiffVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/continue/ContinueSettings.h"
#include "game/progression/new_skin/NewSkinVO.h"
#include "game/services/AdManager.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/NativeUtils.h"
#include "game/services/TapticEngine.h"

namespace clackway {

namespace {

using engine::rx::Observable;
using engine::rx::Unit;

// Pauses of the sequence, in seconds of game time.
constexpr float SHORT_PAUSE = 0.5f;
// Also used after a crash, between the toppling and the level-failed scene.
constexpr float GOAL_PAUSE = 1.0f;
constexpr float FAILED_PAUSE = 1.8f;

// Emits once when the stream first reports true (at once when it already holds).
Observable<Unit> WhenTrue(const engine::rx::ReadOnlyReactiveProperty<bool>& property) {
    return property.AsObservable().Where([](bool v) { return v; }).First().AsUnit();
}

// Waits for `all` but no longer than `seconds` of game time.
Observable<Unit> AllOrTimeout(std::vector<Observable<Unit>> all, float seconds) {
    // Whichever emits first ends the wait, so one stream that never fires delays the caller by at
    // most the given time.
    return Observable<Unit>::Merge(Observable<Unit>::WhenAll(std::move(all)), engine::rx::Timer(seconds)).First();
}

// Drops the height, so distances are measured on the ground plane: (3, 5, 4) has length 5 here,
// not about 7.07.
glm::vec3 Horizontal(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// Keeps plain addresses of what the container provides, so the bound objects must outlive this
// one. The types fetched with TryResolve may be unbound: a null new skin means there is none to
// grant, and without a bound balance _startBalance keeps its initial value.
void GameSceneLoop::Inject(engine::di::Container& container) {
    _remoteConfig = &container.Resolve<IRemoteConfig>();
    _effectCamera = &container.Resolve<EffectCamera>();
    _input = &container.Resolve<ObservableFloatingStartPositionInput>();
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _levelMaster = &container.Resolve<LevelVO>();
    _playerFacade = &container.Resolve<PlayerFacade>();
    _environments = &container.Resolve<Environments>();
    _continueSettings = &container.Resolve<ContinueSettings>();
    _goal = &container.Resolve<Goal>();
    _evaluator = container.TryResolve<Evaluator>();
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _skinMasters = &container.Resolve<SkinMastersVO>();
    _newSkin = container.TryResolve<NewSkinVO>();
    if (const CoinBalanceVO* start = container.TryResolve<CoinBalanceVO>()) _startBalance = *start;
    _continueSceneLoader = &container.Resolve<ContinueSceneLoader>();
    _levelFailedSceneLoader = &container.Resolve<LevelFailedSceneLoader>();
    _scratchSceneLoader = &container.Resolve<ScratchSceneLoader>();
    _newSkinSceneLoader = &container.Resolve<NewSkinSceneLoader>();
    _levelClearedSceneLoader = &container.Resolve<LevelClearedSceneLoader>();
}

// The subscriptions come before the coroutine starts, so signals fired from its first steps
// already have their handlers. Each one is handed to Own rather than kept in a local, because it
// has to last beyond this call.
void GameSceneLoop::Initialize() {
    engine::di::SignalBus* bus = _signalBus;
    // Zero input is filtered out before First, so a resting finger does not start the level. First
    // also keeps the signal from being fired again when control resumes after a continue.
    Own(_input->UpdateAsObservable()
            .Where([](const glm::vec2& axis) { return axis != glm::vec2(0.0f); })
            .First()
            .Subscribe([bus](const glm::vec2&) { bus->Fire(StartLevelSignal()); }));

    Own(bus->GetStream<PlacedDominoSignal>().Subscribe([this](const PlacedDominoSignal& signal) {
        Own(signal.domino().putAnimator().PlayAsync(DominoPutAnimator::State::Normal).Subscribe([](const Unit&) {}));
        TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactLight);
    }));

    PlayerFacade* facade = _playerFacade;
    // The goal counts when a domino is placed or a crash happens while the player is inside it.
    // The goal test stands before First: the other way round, the first domino placed outside the
    // goal would use up the single emission and the goal would never be reported.
    Own(Observable<Unit>::Merge(facade->PlacedDominoAsObservable().AsUnit(),
                                facade->IsCrashing().AsObservable().Where([](bool v) { return v; }).AsUnit())
            .Where([facade](const Unit&) { return facade->isInGoal(); })
            .First()
            .Subscribe([bus](const Unit&) { bus->Fire(GoalSignal()); }));

    // Coins collected in the same frame arrive as one batch, so three at once give one heavy pulse
    // instead of three.
    Own(engine::rx::BatchFrame(bus->GetStream<GetCoinSignal>()).Subscribe([](const std::vector<GetCoinSignal>&) {
        TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactHeavy);
    }));

    StartRoutine(RunCoroutine());
}

// An upper limit for waits on toppling, in seconds: 1.5 with no dominoes, 1.9 with 10 and 2.5 with
// 25.
float GameSceneLoop::GetEstimatedToppingTime(std::size_t dominoCount) {
    return 1.5f + 0.04f * static_cast<float>(dominoCount);
}

// Applies to a single level number and does not wait for the answer, so the sequence goes on while
// the dialog is open.
void GameSceneLoop::OpenReviewIfNeeded() {
    if (_levelMaster->number() != OPEN_REVIEW_LEVEL_NUMBER) return;
    // The dialog's own "Rate us" button opens the store's review page before it reports the answer, so the
    // answer asks for nothing more: a second OpenReview would open the page twice.
    NativeUtils::OpenReviewDialog("Enjoying Clackway ?", "Take a moment and leave your feedback !", "Rate us",
                                  "Not now", [](bool) {});
}

engine::Routine GameSceneLoop::RunCoroutine() {
    // The time scale is global and the continue offer takes it down to zero, so a run begins by
    // restoring it; the waits on game time below would otherwise not advance.
    engine::Time::setTimeScale(1.0f);
    engine::Transform& player = _playerFacade->playerDomino().transform();
    player.setPosition(_levelMaster->startPoint());
    player.setRotation(_levelMaster->startRotation());
    if (_refs.tutorialGroup) _refs.tutorialGroup->Toggle(true);

    // The sum starts from the saved keys and keeps counting past the cap, while the value
    // published on each pickup is limited to KEY_CAP. The subscription is a local of this
    // coroutine, so keys picked up before and after a continue add to the same sum.
    _keySum = _skinSaveData->keyCount();
    _keyCount.setValue(_keySum);
    engine::rx::Subscription keys = _signalBus->GetStream<GetKeySignal>().Subscribe([this](const GetKeySignal&) {
        ++_keySum;
        _keyCount.setValue(std::min(_keySum, KEY_CAP));
    });

    const std::int32_t number = _levelMaster->number();
    // Each pass is one stretch of control. Falling is tested before crashing, so a player who does
    // both is reported as dropped down. A crash inside the goal is no failure and leaves the loop
    // like any other goal. An accepted offer returns true and gives control back.
    for (;;) {
        co_await ControlPlayerCoroutine();
        bool carryOn = false;
        if (_playerFacade->isAboutToFalling()) {
            _signalBus->Fire(LevelFailedSignal(number, LevelFailedSignal::Reason::DroppedDown));
            carryOn = co_await AboutToFallingCoroutine();
        } else if (_playerFacade->isCrashing() && !_playerFacade->goalDetector().isInGoal()) {
            const auto reason = _playerFacade->crashTarget() == PlayerFacade::CrashTarget::Wall
                                    ? LevelFailedSignal::Reason::HitWall
                                    : LevelFailedSignal::Reason::HitDomino;
            _signalBus->Fire(LevelFailedSignal(number, reason));
            carryOn = co_await CrashingCoroutine();
        } else {
            break;
        }
        // By now the failure coroutine has already loaded the level-failed scene, so nothing of
        // the goal sequence may run.
        if (!carryOn) co_return;
    }

    co_await GoalCoroutine();
    if (_remoteConfig->interstitialAdTiming() == InterstitialAdTiming::BeforeResult)
        co_await ShowInterstitialIfLoaded();

    // Read once, before any reward scene opens; without an accountant the balance from the start
    // of the level stands in.
    const CoinBalanceVO balance = _refs.accountant ? CoinBalanceVO(_refs.accountant->balance()) : _startBalance;
    _signalBus->Fire(LevelClearedSignal(balance, _keyCount.value()));

    _claimButton = false;
    engine::Log::Debug("level {} cleared with {} keys{}", number, _keyCount.value(),
                       _newSkin ? ", a skin to grant" : "");
    // At most one extra scene is shown before the results. A full set of keys with a skin still to
    // unlock leads to the scratch scene, even when a new skin is waiting too. With full keys but
    // all those skins owned, the new-skin test decides. The claim button is offered just when
    // neither scene was shown.
    if (_keyCount.value() >= KEY_CAP && !_skinSaveData->HasAllSkins(_skinMasters->keyUnlockables())) {
        Observable<Unit> unloaded = _scratchSceneLoader->UnloadedAsObservable().First();
        Observable<Unit> load = _scratchSceneLoader->LoadAsync(engine::LoadSceneMode::Additive);
        co_await engine::Await(std::move(load));
        // The sequence waits for the scene to go away again, not merely to load, so the result
        // scene does not open on top of it.
        co_await engine::Await(std::move(unloaded));
        co_await engine::WaitForSeconds(SHORT_PAUSE);
    } else if (_newSkin) {
        co_await engine::WaitForSeconds(SHORT_PAUSE);
        // The master is copied into the function, which hands the new scene its own instance.
        SceneLoader::ExtraBindings bindings = [master = _newSkin->master()](engine::di::Container& container) {
            container.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(master));
        };
        Observable<Unit> unloaded = _newSkinSceneLoader->UnloadedAsObservable().First();
        Observable<Unit> load = _newSkinSceneLoader->LoadAsync(engine::LoadSceneMode::Additive, std::move(bindings));
        co_await engine::Await(std::move(load));
        co_await engine::Await(std::move(unloaded));
        co_await engine::WaitForSeconds(SHORT_PAUSE);
    } else {
        _claimButton = true;
        co_await engine::WaitForSeconds(SHORT_PAUSE);
    }

    // Evaluated when the scene is built: the dominoes still toppling then, the coins gained in this level.
    SceneLoader::ExtraBindings results = [this](engine::di::Container& container) {
        container.Bind<SkinPointDiffVO>().FromInstance(
            std::make_unique<SkinPointDiffVO>(static_cast<std::int32_t>(CountTopplingDominoes())));
        container.Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(CoinsGained()));
        if (_claimButton) container.Bind<EnableClaimButtonVO>().FromInstance(std::make_unique<EnableClaimButtonVO>());
    };
    Observable<Unit> cleared = _levelClearedSceneLoader->LoadAsync(engine::LoadSceneMode::Additive, std::move(results));
    co_await engine::Await(std::move(cleared));
}

// Lets the player steer until the goal signal, an imminent fall or, when the remote setting allows
// it, a crash. It returns no reason: RunCoroutine reads the facade's state to tell these apart.
// The camera subscription is a local, so following lasts as long as this coroutine.
engine::Routine GameSceneLoop::ControlPlayerCoroutine() {
    engine::rx::Subscription follow = _refs.gameCamera->Follow(_playerFacade->playerDomino().transform());
    _playerFacade->ToggleFrontArrow(true);

    PlayerFacade* facade = _playerFacade;
    TutorialGroup* tutorial = _refs.tutorialGroup;
    engine::di::SignalBus* bus = _signalBus;
    engine::rx::CompositeSubscription watches;
    watches.Add(_input->UpdateAsObservable().First().Subscribe([tutorial](const glm::vec2&) {
        if (tutorial) tutorial->Toggle(false);
    }));
    // The arrow is hidden while input arrives and returns when it ends, so it shows the direction
    // just while the player is not steering.
    watches.Add(
        _input->UpdateAsObservable().Subscribe([facade](const glm::vec2&) { facade->ToggleFrontArrow(false); }));
    watches.Add(_input->EndAsObservable().Subscribe([facade](const auto&) { facade->ToggleFrontArrow(true); }));
    // The stream can carry a null domino, which must not be dereferenced for the signal. Firing it
    // leads to the put animation and light pulse set up in Initialize.
    watches.Add(facade->PlacedDominoAsObservable().Subscribe([bus](Domino* domino) {
        if (domino) bus->Fire(PlacedDominoSignal(*domino));
    }));

    {
        // Scoped to this block so that steering ends as soon as one of the ends is reached, before
        // the watches are disposed and the arrow is hidden for good.
        engine::rx::Subscription control = facade->ControlAsync(*_input).Subscribe([](const Unit&) {});
        std::vector<Observable<Unit>> ends{bus->GetStream<GoalSignal>().AsUnit(),
                                           WhenTrue(facade->fallingDetector().IsAboutToFalling())};
        // With the setting off, a crash does not end control; the goal or a fall still does.
        if (_remoteConfig->crash()) ends.push_back(WhenTrue(facade->IsCrashing()));
        Observable<Unit> ended = Observable<Unit>::Merge(std::move(ends)).First();
        co_await engine::Await(std::move(ended));
    }

    watches.Dispose();
    _playerFacade->ToggleFrontArrow(false);
}

engine::RoutineOf<bool> GameSceneLoop::AboutToFallingCoroutine() {
    _playerFacade->Hide();
    // Null when nothing has been placed yet, which the steps below must allow for.
    Domino* taken = _playerFacade->dominoList().count() > 0 ? &_playerFacade->dominoList().back() : nullptr;
    const glm::vec3 playerPosition = _playerFacade->playerDomino().transform().position();
    // A new domino is put down at the edge when there is none or the last one is more than
    // FALL_OFFSET away. If placing fails, the earlier one, if any, is still the one pushed.
    if (!taken || glm::length(Horizontal(playerPosition - taken->transform().position())) > FALL_OFFSET) {
        if (Domino* placed = _playerFacade->PlaceDomino()) taken = placed;
    }
    // Nothing to push over when there is no domino and no ground below the player: the offer still comes.
    if (taken) taken->PushDown(_playerFacade->fallingDirection());

    ContinueSignal::State state;
    {
        engine::rx::Subscription follow;
        // The camera watches the falling domino while the question is open and lets go at the end
        // of the block, before PrepareContinueCoroutine sends it back to the player.
        if (taken) follow = _refs.gameCamera->targetFollower().Follow(taken->transform());
        state = co_await AskWhetherContinueCoroutine();
    }
    if (state == ContinueSignal::State::Accepted) {
        // This steps back along the placed dominoes, so the pointer taken above must not be used
        // after it.
        co_await PrepareContinueCoroutine();
        co_return true;
    }

    if (taken) {
        engine::rx::Subscription follow = _refs.gameCamera->targetFollower().Follow(taken->transform());
        // Capped like every wait on toppling, so a piece that never settles cannot hold the sequence.
        Observable<Unit> settled =
            AllOrTimeout({WhenTrue(taken->IsSleeping())}, GetEstimatedToppingTime(_playerFacade->dominoList().count()));
        co_await engine::Await(std::move(settled));
        co_await engine::WaitForSeconds(FAILED_PAUSE);
    } else {
        co_await engine::WaitForSeconds(FAILED_PAUSE);
    }
    Observable<Unit> failed = _levelFailedSceneLoader->LoadAsync(engine::LoadSceneMode::Additive);
    co_await engine::Await(std::move(failed));
    co_return false;
}

// Reacts to a hit with a short topple, asks the question, and runs the full topple with the camera
// zoomed out just when the offer is refused.
engine::RoutineOf<bool> GameSceneLoop::CrashingCoroutine() {
    _playerFacade->Hide();
    {
        // The subscription is dropped after one end-of-frame wait, so this is no more than a
        // start; a refusal asks for the topple again below.
        engine::rx::Subscription topple = _playerFacade->ToppleBackAllAsync().Subscribe([](const Unit&) {});
        co_await engine::EndOfFrame{};
    }

    const ContinueSignal::State state = co_await AskWhetherContinueCoroutine();
    if (state == ContinueSignal::State::Accepted) {
        co_await PrepareContinueCoroutine();
        co_return true;
    }

    // The camera receives a view into this vector, not a copy, so the vector has to stay alive
    // until the wait below is over.
    std::vector<Domino*> placed(_playerFacade->dominoList().begin(), _playerFacade->dominoList().end());
    Observable<Unit> toppled = AllOrTimeout(
        {_playerFacade->ToppleBackAllAsync(), _refs.gameCamera->ZoomOutAsync(std::span<Domino* const>(placed))},
        GetEstimatedToppingTime(placed.size()));
    co_await engine::Await(std::move(toppled));
    co_await engine::WaitForSeconds(GOAL_PAUSE);
    Observable<Unit> failed = _levelFailedSceneLoader->LoadAsync(engine::LoadSceneMode::Additive);
    co_await engine::Await(std::move(failed));
    co_return false;
}

// Slows the game while the offer is shown, halts it until an answer arrives and returns that
// answer with the time scale back at 1. The subscription writes to a local of this coroutine; it
// is declared after that local and is therefore destroyed first.
engine::RoutineOf<ContinueSignal::State> GameSceneLoop::AskWhetherContinueCoroutine() {
    const ContinueSettings::TimeScale& curve = _continueSettings->timeScale();
    std::optional<ContinueSignal::State> kept;
    // Watched from before the load, so a state fired while the scene starts is not missed.
    engine::rx::Subscription states =
        _signalBus->GetStream<ContinueSignal>()
            .Where([](const ContinueSignal& s) { return s.state() != ContinueSignal::State::None; })
            .Subscribe([&kept](const ContinueSignal& s) { kept = s.state(); });

    engine::Time::setTimeScale(curve.init());
    Observable<Unit> load = _continueSceneLoader->LoadAsync(engine::LoadSceneMode::Additive);
    co_await engine::Await(std::move(load));

    // An answer given during the load skips the slowdown entirely.
    if (!kept) {
        // Shared with the tween's callback, so the flag stays valid even if the tween outlasts
        // this block.
        auto done = std::make_shared<bool>(false);
        // Runs from the current time scale to the curve's end value; an ease name that cannot be
        // parsed falls back to linear.
        engine::tween::Tween slow =
            engine::tween::To([] { return engine::Time::timeScale(); }, [](float v) { engine::Time::setTimeScale(v); },
                              curve.endValue(), curve.duration())
                .SetEase(engine::tween::ParseEase(curve.ease()).value_or(engine::tween::Ease::Linear))
                .SetUpdate(true)
                .OnComplete([done] { *done = true; });
        engine::WaitUntil slowedOrAnswered([&kept, done] { return kept.has_value() || *done; });
        co_await slowedOrAnswered;
        if (kept) {
            // A tween left running would go on writing its own values over the time scale restored
            // below.
            slow.Kill();
        } else {
            // The curve need not end at zero, so the halt is set explicitly before waiting without
            // a limit.
            engine::Time::setTimeScale(0.0f);
            engine::WaitUntil answered([&kept] { return kept.has_value(); });
            co_await answered;
        }
    }
    engine::Time::setTimeScale(1.0f);
    // Both ways here have an answer: it came during the load, or one of the waits above saw it.
    co_return *kept;
}

// Takes back the last dominoes one by one with the game halted, then puts the player where the
// remaining line ends and waits for the camera to return.
engine::Routine GameSceneLoop::PrepareContinueCoroutine() {
    engine::Time::setTimeScale(0.0f);
    // Clamped at zero before the cast, since a negative setting would turn into a huge unsigned
    // number, and then limited to what was placed: a setting of 3 with 2 dominoes gives 2 steps.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(_continueSettings->BackDominoCount(), 0)),
                                   _playerFacade->dominoList().count());
    for (std::size_t i = 0; i < n; ++i) {
        _playerFacade->TryGoBackward();
        // Real time is needed here: at time scale zero a wait on game time would not end.
        co_await engine::WaitForSecondsRealtime(STEP_BACK_INTERVAL);
    }
    // With no domino left the player goes back to the start of the level.
    glm::vec3 position = _levelMaster->startPoint();
    glm::quat rotation = _levelMaster->startRotation();
    if (_playerFacade->dominoList().count() > 0) {
        const engine::Transform& last = _playerFacade->dominoList().back().transform();
        position = last.position();
        rotation = last.rotation();
    }
    engine::Transform& player = _playerFacade->playerDomino().transform();
    player.setPosition(position);
    player.setRotation(rotation);
    // Time must run again before the camera is awaited and before control resumes.
    engine::Time::setTimeScale(1.0f);
    _playerFacade->Show();
    Observable<Unit> followed = _refs.gameCamera->FollowAsync(player);
    co_await engine::Await(std::move(followed));
}

// Celebrates, moves the camera to the first domino, waits for the tap and then lets the whole line
// fall. Both optional helpers may be absent: without tapToDefeat the toppling starts unprompted.
engine::Routine GameSceneLoop::GoalCoroutine() {
    _goal->PlayConfetti();
    _playerFacade->Hide();
    co_await engine::WaitForSeconds(GOAL_PAUSE);

    const DominoList& list = _playerFacade->dominoList();
    // A goal reached before any domino was put down: the stage's own line still topples.
    Domino* first = list.count() > 0 ? &list[0] : nullptr;
    if (first) {
        Observable<Unit> followed = _refs.gameCamera->FollowAsync(first->transform());
        co_await engine::Await(std::move(followed));
    }

    if (first) first->ToggleBackArrow(true);
    _signalBus->Fire(ReadyToToppleSignal());
    if (_refs.tapToDefeat) _refs.tapToDefeat->Show();

    if (_remoteConfig->interstitialAdTiming() == InterstitialAdTiming::BeforeTopplingDomino)
        co_await ShowInterstitialIfLoaded();

    if (_refs.tapToDefeat) {
        // Listening begins after the possible ad, so earlier clicks do not start the toppling.
        Observable<Unit> tapped = _refs.tapToDefeat->OnClickAsObservable().First();
        co_await engine::Await(std::move(tapped));
    }

    _signalBus->Fire(StartTopplingSignal());
    if (_refs.tapToDefeat) _refs.tapToDefeat->Hide();
    if (first) first->ToggleBackArrow(false);

    const std::vector<Domino*>& stage = _environments->dominoes();
    std::vector<Domino*> placed(list.begin(), list.end());
    std::vector<Observable<Unit>> stageStarted;
    stageStarted.reserve(stage.size());
    for (Domino* d : stage) stageStarted.push_back(WhenTrue(d->topplingDetector().IsToppling()));
    // Copied because both lists are used up separately: this one, extended by the placed dominoes,
    // triggers the cannon, while the stage's own list is moved into the wait below.
    std::vector<Observable<Unit>> allStarted = stageStarted;
    for (Domino* d : placed) allStarted.push_back(WhenTrue(d->topplingDetector().IsToppling()));

    EffectCamera* effect = _effectCamera;
    // Plays once every placed and stage domino has begun to topple. It is subscribed apart from
    // the wait below, whose timeout therefore does not cut it off.
    engine::rx::Subscription cannon = Observable<Unit>::WhenAll(std::move(allStarted))
                                          .SelectMany([effect](const Unit&) { return effect->PlayCannonAsync(); })
                                          .Subscribe([](const Unit&) {});

    // The limit counts both groups: 10 placed and 15 on the stage allow 2.5 seconds.
    Observable<Unit> toppled =
        AllOrTimeout({_playerFacade->ToppleForwardAllAsync(), Observable<Unit>::WhenAll(std::move(stageStarted)),
                      _refs.gameCamera->ZoomOutAsync(std::span<const glm::vec3>(_environments->stageVertices()))},
                     GetEstimatedToppingTime(placed.size() + stage.size()));
    co_await engine::Await(std::move(toppled));

    OpenReviewIfNeeded();
    if (_refs.levelGroup) _refs.levelGroup->Hide();
    // The cannon may still be playing; it belongs to this object and ends with it.
    Own(std::move(cannon));
}

// Returns at once when no ad is ready, so a missing ad never delays the level; the pause follows
// just when one was really shown.
engine::Routine GameSceneLoop::ShowInterstitialIfLoaded() {
    if (!AdManager::Instance().IsInterstitialAdLoaded()) co_return;
    engine::rx::Observable<bool> show = AdManager::Instance().ShowInterstitialAsync(_levelMaster->number());
    const bool shown = co_await engine::Await(std::move(show));
    if (shown) co_await engine::WaitForSeconds(SHORT_PAUSE);
}

// Goes through the player's dominoes and the stage's own, since both count towards the skin
// points.
std::size_t GameSceneLoop::CountTopplingDominoes() const {
    std::size_t count = 0;
    for (const Domino* d : _playerFacade->dominoList())
        if (d->isToppling()) ++count;
    for (const Domino* d : _environments->dominoes())
        if (d->isToppling()) ++count;
    return count;
}

// The gain is the current balance less the one at the start: 120 after 100 gives 20, and 80 after
// 100 gives 0.
CoinBalanceVO GameSceneLoop::CoinsGained() const {
    if (!_refs.accountant) return CoinBalanceVO(0);
    // Never negative, whatever the account did during the level.
    return CoinBalanceVO(
        std::max(0, static_cast<std::int32_t>(_refs.accountant->balance()) - static_cast<std::int32_t>(_startBalance)));
}

}  // namespace clackway
