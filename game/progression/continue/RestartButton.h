#pragma once
// The level-failed scene's restart: the first click on its graphic fires FailedRetrySignal with the balance the
// level started with, so coins picked up in the failed attempt are not kept; later clicks do nothing.
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/progression/CoinBalanceVO.h"

namespace engine::di {
class SignalBus;
}
namespace engine::ui {
class Button;
}

namespace clackway {

class RestartButton final : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // graphic: the pointer-receiving element that restarts.
    explicit RestartButton(engine::ui::Button& graphic) : _graphic(graphic) {}

    // Takes the signal bus and the level-start CoinBalanceVO of the game scene.
    void Inject(engine::di::Container& container) override;
    // Arms the one restart.
    void Initialize() override;

    engine::ui::Button& graphic() const { return _graphic; }
    bool hasFired() const noexcept { return _fired; }

private:
    engine::ui::Button& _graphic;
    engine::di::SignalBus* _signalBus = nullptr;
    CoinBalanceVO _coin;
    bool _fired = false;
};

}  // namespace clackway
