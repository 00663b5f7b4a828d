#pragma once
// The continue scene's controller: offers a continue bought with a rewarded advert against a countdown and a
// no-thanks text, announces the one decision with ContinueSignal and unloads the scene.
#include <optional>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "game/flow/ContinueSignal.h"

namespace engine::di {
class SignalBus;
}
namespace engine::ui {
class Button;
}

namespace clackway {

class ContinueButton;
class ContinueSceneLoader;

class ContinueSceneLoop final : public engine::Component,
                                public engine::di::Injectable,
                                public engine::di::IInitializable {
public:
    // Real seconds during which the no-thanks text stays hidden, so a tap meant for the game does not decline.
    static constexpr float NO_THANKS_DELAY_SEC = 1.0f;

    // The phases of one offer.
    enum class Phase : std::int32_t { Deciding = 0, ShowingAd = 1, Unloading = 2 };

    // noThanks: the no-thanks text's click target (its object is the text's).
    ContinueSceneLoop(engine::ui::Button& noThanks, ContinueButton& continueButton)
        : _noThanks(noThanks), _continueButton(continueButton) {}

    // Takes the signal bus and the continue scene's loader.
    void Inject(engine::di::Container& container) override;
    // Hides the no-thanks text for a moment and starts the decision.
    void Initialize() override;

    Phase phase() const noexcept { return _phase; }
    // The state fired, once fired.
    std::optional<ContinueSignal::State> decision() const noexcept { return _decision; }

private:
    engine::Routine ShowNoThanksCoroutine();
    engine::Routine DecideCoroutine();
    void Fire(ContinueSignal::State state);

    engine::ui::Button& _noThanks;
    ContinueButton& _continueButton;
    engine::di::SignalBus* _signalBus = nullptr;
    ContinueSceneLoader* _sceneLoader = nullptr;
    Phase _phase = Phase::Deciding;
    std::optional<ContinueSignal::State> _decision;
};

}  // namespace clackway
