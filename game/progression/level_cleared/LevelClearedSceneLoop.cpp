/*
 * Runs the result of a cleared level as one coroutine: first the skin-point stage, if a gauge
 * snapshot is bound, then the wait for a claim or a tap. Inject has to fill the values and service
 * pointers before Initialize starts the routine. The stages share _claimOffered, which the binding
 * sets and a full gauge clears, so a granted skin takes the place of the coin claim. The gauge's
 * outcome is saved before its animation plays.
 */
#include "game/progression/level_cleared/LevelClearedSceneLoop.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/RxTime.h"
#include "engine/routine/Waits.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/Text.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/level_cleared/ChargeParticle.h"
#include "game/progression/level_cleared/ClaimButton.h"
#include "game/progression/level_cleared/FallingDominoParticle.h"
#include "game/progression/level_cleared/Gauge.h"
#include "game/progression/level_cleared/SkinPointGroup.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void LevelClearedSceneLoop::Inject(engine::di::Container& container) {
    _collectedCoins = container.Resolve<CoinBalanceVO>();
    _earnedPoints = container.Resolve<SkinPointDiffVO>();
    _claimOffered = container.HasBinding<EnableClaimButtonVO>();
    if (const SkinPointVO* skinPoint = container.TryResolve<SkinPointVO>()) _skinPoint = *skinPoint;
    _levelNumber = container.Resolve<LevelVO>().number();
    _skinPointSaveData = &container.Resolve<SkinPointSaveData>();
    _coinBalanceSaveData = &container.Resolve<CoinBalanceSaveData>();
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _analyticsReporter = &container.Resolve<AnalyticsReporter>();
    _debugSettings = &container.Resolve<DebugSettings>();
    _newSkinSceneLoader = &container.Resolve<NewSkinSceneLoader>();
}

void LevelClearedSceneLoop::Initialize() {
    if (_view.collectedCoinText) _view.collectedCoinText->setText(_collectedCoins.ToString());
    _debugSettings->EnableLevelClearedUI()
        .Subscribe([this](const bool& enabled) {
            for (engine::GameObject* object :
                 {_view.levelCompleteText, _view.skinPointGroup ? &_view.skinPointGroup->gameObject() : nullptr,
                  _view.coinGroup, _view.tapToNextText ? &_view.tapToNextText->gameObject() : nullptr})
                if (object) object->SetActive(enabled);
        })
        .AddTo(*this);
    // Comes after the subscription, whose handler switches the same text and could otherwise leave
    // it showing before the claim stage's timer reveals it.
    SetTapToNextVisible(false);
    StartRoutine(ResultCoroutine());
}

engine::Routine LevelClearedSceneLoop::ResultCoroutine() {
    if (_skinPoint) {
        co_await SkinPointCoroutine();
    } else if (_view.skinPointGroup) {
        _view.skinPointGroup->Hide();
    }

    // Tested only after the skin-point stage, because a full gauge withdraws the claim there.
    if (!_claimOffered) {
        if (_view.claimButton) _view.claimButton->SetVisible(false);
        if (_view.tapToNextText) _view.tapToNextText->setText(std::string(TapToNextWording));
    }
    co_await ClaimCoroutine();
}

// Needs _skinPoint to be set. With 100 required and 80 saved, earning 15 adds 15 and returns 95;
// earning 30 makes 110, which is cut to 100, so the record is reset and moved on to the next skin.
std::int32_t LevelClearedSceneLoop::SpendPoints() {
    const std::int64_t required = _skinPoint->required();
    // A clear at which nothing toppled earns nothing (and must not stop the scene).
    const std::int64_t earned = std::max<std::int32_t>(_earnedPoints.value(), 0);
    // The sum is 64-bit, so it cannot wrap before the cap brings it back into 32-bit range.
    const auto total = static_cast<std::int32_t>(std::min<std::int64_t>(_skinPoint->current() + earned, required));
    if (total < required) {
        if (earned > 0) _skinPointSaveData->AddPoint(static_cast<std::int32_t>(earned));
    } else {
        _skinPointSaveData->ResetPoint();
        _skinPointSaveData->IncrementPreviewCount();
        _skinPointSaveData->setCurrentSkinCode(_skinPoint->nextSkinCode());
    }
    _skinPointSaveData->Save();
    return total;
}

engine::Routine LevelClearedSceneLoop::SkinPointCoroutine() {
    const std::int32_t required = _skinPoint->required();
    if (_view.coinGroup) _view.coinGroup->SetActive(false);
    SkinPointGroup* group = _view.skinPointGroup;
    // The gauge never starts full, even when the saved points already reach the requirement.
    const float start =
        static_cast<float>(std::min(_skinPoint->current(), required - 1)) / static_cast<float>(required);
    // With 100 points saved of 100 required this is 0.99, which leaves the fill something to
    // animate.
    if (group) group->setPercentage(start);
    // Runs before the first wait, so the points are already saved if the scene ends during the
    // animation.
    const std::int32_t total = SpendPoints();
    co_await engine::WaitForSeconds(SAVED_PAUSE_SECONDS);

    if (_view.fallingDominoParticle) _view.fallingDominoParticle->Play();
    co_await engine::WaitForSeconds(FALLING_PAUSE_SECONDS);

    if (_view.chargeParticle) _view.chargeParticle->Play();
    if (group) {
        // Subscribing is what starts the charge. It is not awaited, so its 1 second runs alongside
        // the 3-second fill.
        group->ChargeAsync(CHARGE_SECONDS).Subscribe([](const engine::rx::Unit&) {}).AddTo(*this);
        // The tween's lambdas hold the group weakly: once it is gone, the getter answers 0 and the
        // setter does nothing.
        engine::Weak<SkinPointGroup> target(group);
        engine::tween::Tween fill =
            engine::tween::To([target] { return target ? target->percentage() : 0.0f; },
                              [target](float value) {
                                  if (target) target->setPercentage(value);
                              },
                              Gauge::Clamp01(static_cast<float>(total) / static_cast<float>(required)),
                              GAUGE_FILL_SECONDS)
                .SetLink(*group);
        engine::WaitWhile filling = fill.WaitForCompletion();
        co_await filling;
    }
    co_await engine::WaitForSeconds(FILLED_PAUSE_SECONDS);

    // A capped total equals the requirement, so the fill's target is exactly 1.0 and the test
    // needs no tolerance; 95 of 100 stops at 0.95 and goes straight on to the coins.
    if (group && group->percentage() >= 1.0f) {
        // Cleared before the load, so the claim stays withdrawn even when the new-skin scene fails
        // to open.
        _claimOffered = false;
        // Built before the await: temporaries inside a co_await expression are not safe with every compiler.
        SceneLoader::ExtraBindings bindings = [offered = _skinPoint->skinMaster()](engine::di::Container& container) {
            // The closure owns a copy of the skin, so the binding does not reach back into this
            // component when the loader runs it.
            container.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(offered));
        };
        engine::rx::Observable<engine::rx::Unit> load =
            _newSkinSceneLoader->LoadAsync(engine::LoadSceneMode::Additive, std::move(bindings));
        try {
            co_await engine::Await(std::move(load));
        } catch (const std::exception& e) {
            // The skin is lost for this gauge, but the player can still go on to the next level.
            engine::Log::Error("LevelClearedSceneLoop: the new-skin scene could not be loaded: {}", e.what());
        }
    }
    // Undoes the hiding at the top of the stage; a load failure caught above still gets here.
    if (_view.coinGroup) _view.coinGroup->SetActive(true);
}

engine::Routine LevelClearedSceneLoop::ClaimCoroutine() {
    // The handlers below write to these locals by reference. They live in the coroutine's frame
    // and are declared before the subscriptions, so they are destroyed after them.
    bool tapped = false;
    // Empty until the advert answers. Either answer ends the wait, but only true pays the bonus.
    std::optional<bool> rewarded;
    // Held outside the click handler because the advert has to go on after that handler returns.
    engine::rx::Subscription advert;
    engine::rx::Subscription claim;
    engine::rx::Subscription tap;
    engine::rx::Subscription reveal =
        engine::rx::Timer(TAP_TO_NEXT_DELAY_SECONDS).Subscribe([this](const engine::rx::Unit&) {
            // Once the claim was pressed the advert owns the screen; the text stays hidden.
            if (!_claimClicked) SetTapToNextVisible(true);
        });
    if (_view.tapToNextTrigger) {
        tap = _view.tapToNextTrigger->OnPointerClickAsObservable().First().Subscribe(
            [&tapped](const engine::ui::PointerEventData&) { tapped = true; });
    }
    if (_claimOffered && _view.claimButton) {
        claim = _view.claimButton->OnClickAsObservable().First().Subscribe(
            [this, &advert, &rewarded](const engine::rx::Unit&) {
                // Set before the advert starts, so a reveal timer that fires later leaves the text
                // hidden.
                _claimClicked = true;
                SetTapToNextVisible(false);
                advert = _view.claimButton->ShowAdAsync().First().Subscribe(
                    [&rewarded](const bool& result) { rewarded = result; });
            });
    }
    engine::WaitUntil ended([&tapped, &rewarded] { return tapped || rewarded.has_value(); });
    co_await ended;
    // Dropped before the payout, so that no late click or timer acts during its closing pause.
    claim.Dispose();
    tap.Dispose();
    reveal.Dispose();

    if (rewarded.value_or(false)) {
        _analyticsReporter->ReportRewardCoinOnClear(_levelNumber);
        // Multiplied in 64 bits, then capped: 50 coins give 200, while 600,000,000 would give
        // 2,400,000,000 and are cut to 2,147,483,647.
        const std::int64_t bonus = std::int64_t{_collectedCoins.value()} * CoinMultiplier;
        _coinBalanceSaveData->Add(CoinBalanceVO(
            static_cast<std::int32_t>(std::min<std::int64_t>(bonus, std::numeric_limits<std::int32_t>::max()))));
        _coinBalanceSaveData->Save();
        co_await engine::WaitForSeconds(CLAIMED_PAUSE_SECONDS);
    }
    // Set before firing, so a handler that runs inside Fire already sees finished() as true.
    _finished = true;
    _signalBus->Fire(StartNextLevelSignal(_coinBalanceSaveData->balance()));
}

void LevelClearedSceneLoop::SetTapToNextVisible(bool visible) {
    if (_view.tapToNextText) _view.tapToNextText->gameObject().SetActive(visible);
}

}  // namespace clackway
