#pragma once
// Runs one attempt at a level in the game scene: steering until the goal, a fall or a crash; the continue offer
// after a failure; the goal sequence in which the whole line topples; then the result scenes on top. Everything it
// starts ends when it is destroyed (the next load of the game scene).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/flow/ContinueSignal.h"
#include "game/progression/CoinBalanceVO.h"

namespace engine::di {
class SignalBus;
}

namespace clackway {

class Accountant;
class ContinueSceneLoader;
class ContinueSettings;
class Domino;
class EffectCamera;
class EnableClaimButtonVO;
class Environments;
class Evaluator;
class GameCamera;
class Goal;
class IRemoteConfig;
class LevelClearedSceneLoader;
class LevelFailedSceneLoader;
class LevelGroup;
class LevelVO;
class NewSkinSceneLoader;
class NewSkinVO;
class ObservableFloatingStartPositionInput;
class PlayerFacade;
class ScratchSceneLoader;
class SkinMastersVO;
class SkinSaveData;
class TapToDefeat;
class TutorialGroup;

class GameSceneLoop : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Clearing the level with this number opens the review prompt.
    static constexpr std::int32_t OPEN_REVIEW_LEVEL_NUMBER = 5;
    // The running key count never exceeds this; reaching it opens the chest room.
    static constexpr std::int32_t KEY_CAP = 3;
    // Horizontal distance above which a falling player gets one more domino put under it.
    static constexpr float FALL_OFFSET = 0.3f;
    // Real seconds between the dominoes an accepted continue takes back.
    static constexpr float STEP_BACK_INTERVAL = 0.1f;

    // The scene objects the loop drives (wired by the scene builder).
    struct References {
        GameCamera* gameCamera = nullptr;
        LevelGroup* levelGroup = nullptr;
        TutorialGroup* tutorialGroup = nullptr;
        TapToDefeat* tapToDefeat = nullptr;
        Accountant* accountant = nullptr;
    };

    void SetReferences(const References& references) { _refs = references; }
    void Inject(engine::di::Container& container) override;
    // Watches the input, placements, the goal and coin pick-ups, then starts the run routine.
    void Initialize() override;

    // The running key count of this attempt: the saved count at first, then min(saved + picked up, 3).
    const engine::rx::ReadOnlyReactiveProperty<std::int32_t>& KeyCount() const { return _keyCount.AsReadOnly(); }

    // An upper bound for a line of that many dominoes to topple: 1.5 s + 0.04 s per domino.
    static float GetEstimatedToppingTime(std::size_t dominoCount);
    // Opens the review prompt after the level with OPEN_REVIEW_LEVEL_NUMBER; an accept opens the store page.
    void OpenReviewIfNeeded();

private:
    engine::Routine RunCoroutine();
    engine::Routine ControlPlayerCoroutine();
    // True: the player continues.
    engine::RoutineOf<bool> AboutToFallingCoroutine();
    // True: the player continues; false: the level failed.
    engine::RoutineOf<bool> CrashingCoroutine();
    engine::RoutineOf<ContinueSignal::State> AskWhetherContinueCoroutine();
    engine::Routine PrepareContinueCoroutine();
    engine::Routine GoalCoroutine();
    // Interstitial before the result or the tap, when one is ready; waits 0.5 s after a shown one.
    engine::Routine ShowInterstitialIfLoaded();

    std::size_t CountTopplingDominoes() const;
    CoinBalanceVO CoinsGained() const;

    References _refs;
    IRemoteConfig* _remoteConfig = nullptr;
    EffectCamera* _effectCamera = nullptr;
    ObservableFloatingStartPositionInput* _input = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    const LevelVO* _levelMaster = nullptr;
    PlayerFacade* _playerFacade = nullptr;
    Environments* _environments = nullptr;
    const ContinueSettings* _continueSettings = nullptr;
    Goal* _goal = nullptr;
    Evaluator* _evaluator = nullptr;
    SkinSaveData* _skinSaveData = nullptr;
    const SkinMastersVO* _skinMasters = nullptr;
    const NewSkinVO* _newSkin = nullptr;
    CoinBalanceVO _startBalance{0};
    ContinueSceneLoader* _continueSceneLoader = nullptr;
    LevelFailedSceneLoader* _levelFailedSceneLoader = nullptr;
    ScratchSceneLoader* _scratchSceneLoader = nullptr;
    NewSkinSceneLoader* _newSkinSceneLoader = nullptr;
    LevelClearedSceneLoader* _levelClearedSceneLoader = nullptr;

    engine::rx::ReactiveProperty<std::int32_t> _keyCount{0};
    std::int32_t _keySum = 0;
    bool _claimButton = false;
};

}  // namespace clackway
