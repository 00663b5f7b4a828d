#pragma once
// The level-cleared scene's controller: shows the coins collected, fills the skin-point gauge (opening the
// new-skin scene when it is full), offers the coin claim for a rewarded advert and hands over to the next level
// with StartNextLevelSignal.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/SkinPointDiffVO.h"
#include "game/progression/SkinPointVO.h"

namespace engine {
class GameObject;
}
namespace engine::di {
class SignalBus;
}
namespace engine::ui {
class ObservableEventTrigger;
class Text;
}  // namespace engine::ui

namespace clackway {

class AnalyticsReporter;
class ChargeParticle;
class ClaimButton;
class CoinBalanceSaveData;
class DebugSettings;
class FallingDominoParticle;
class NewSkinSceneLoader;
class SkinPointGroup;
class SkinPointSaveData;

class LevelClearedSceneLoop : public engine::Component,
                              public engine::di::Injectable,
                              public engine::di::IInitializable {
public:
    // A rewarded claim adds the collected coins this many times over (on top of what the level already added).
    static constexpr std::int32_t CoinMultiplier = 4;
    // The wording of the hand-over text when no claim is offered.
    static constexpr std::string_view TapToNextWording = "TAP TO NEXT";

    // Pauses of the result sequence, in seconds of game time.
    static constexpr float SAVED_PAUSE_SECONDS = 0.5f;
    static constexpr float FALLING_PAUSE_SECONDS = 0.7f;
    static constexpr float CHARGE_SECONDS = 1.0f;
    static constexpr float GAUGE_FILL_SECONDS = 3.0f;
    static constexpr float FILLED_PAUSE_SECONDS = 0.5f;
    static constexpr float TAP_TO_NEXT_DELAY_SECONDS = 1.0f;
    static constexpr float CLAIMED_PAUSE_SECONDS = 0.5f;

    // The scene's pieces (wired by the scene builder). The tap-to-next text carries the event trigger.
    struct View {
        engine::GameObject* levelCompleteText = nullptr;
        SkinPointGroup* skinPointGroup = nullptr;
        FallingDominoParticle* fallingDominoParticle = nullptr;
        ChargeParticle* chargeParticle = nullptr;
        engine::GameObject* coinGroup = nullptr;
        engine::ui::Text* collectedCoinText = nullptr;
        ClaimButton* claimButton = nullptr;
        engine::ui::Text* tapToNextText = nullptr;
        engine::ui::ObservableEventTrigger* tapToNextTrigger = nullptr;
    };

    void Setup(const View& view) { _view = view; }
    const View& view() const { return _view; }

    // Takes the collected coins, the earned points, the optional claim flag and gauge snapshot, the level, the
    // records and the services.
    void Inject(engine::di::Container& container) override;
    // Shows the coins, follows the debug switch, hides the hand-over text and starts the result sequence.
    void Initialize() override;

    // Whether the claim is (still) offered: false without the flag or once the gauge granted a skin.
    bool claimOffered() const { return _claimOffered; }
    // True once StartNextLevelSignal has been fired.
    bool finished() const { return _finished; }

private:
    engine::Routine ResultCoroutine();
    // Fills the gauge from the snapshot and opens the new-skin scene when it is full.
    engine::Routine SkinPointCoroutine();
    // Waits for the claim or the tap on the hand-over text, then fires StartNextLevelSignal.
    engine::Routine ClaimCoroutine();
    // Moves the saved gauge on and saves it; answers the points the gauge fills to.
    std::int32_t SpendPoints();
    void SetTapToNextVisible(bool visible);

    View _view;
    CoinBalanceVO _collectedCoins;
    SkinPointDiffVO _earnedPoints;
    std::optional<SkinPointVO> _skinPoint;
    std::int32_t _levelNumber = 0;
    SkinPointSaveData* _skinPointSaveData = nullptr;
    CoinBalanceSaveData* _coinBalanceSaveData = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
    AnalyticsReporter* _analyticsReporter = nullptr;
    DebugSettings* _debugSettings = nullptr;
    NewSkinSceneLoader* _newSkinSceneLoader = nullptr;
    bool _claimOffered = false;
    bool _claimClicked = false;
    bool _finished = false;
};

}  // namespace clackway
