/*
 * Keeps the displayed number in step with coins that may count late. OnGetCoin either adds a
 * picked coin at once or passes it to FlyEffectCoin, which toppling dominoes use directly.
 * FlightRoutine moves the effect coin, and the end of the flight frees its slot and calls Add.
 * While coins are in the air the display therefore lags behind the Accountant, which counts at the
 * signal.
 */
#include "game/levels/CoinGroup.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Camera.h"
#include "engine/routine/RxTime.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/Coin.h"
#include "game/levels/Environments.h"
#include "game/player/Domino.h"
#include "game/player/GameCamera.h"
#include "game/player/PlayerFacade.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

void CoinGroup::setBalance(std::int32_t value) {
    _balance = value;
    if (_refs.counter) _refs.counter->setText(std::to_string(value));
}

void CoinGroup::Inject(engine::di::Container& container) {
    const IRemoteConfig& remoteConfig = container.Resolve<IRemoteConfig>();
    // With the feature off, nothing below is resolved or subscribed, so the service pointers stay
    // null.
    if (!remoteConfig.coin()) {
        gameObject().SetActive(false);
        return;
    }
    _gameCamera = &container.Resolve<GameCamera>();
    _player = &container.Resolve<PlayerFacade>();
    _environments = &container.Resolve<Environments>();
    _effectCoins = &container.Resolve<EffectCoin::Factory>();
    setBalance(container.Resolve<CoinBalanceVO>().value());

    auto& bus = container.Resolve<engine::di::SignalBus>();
    Own(bus.Subscribe<GetCoinSignal>([this](const GetCoinSignal& signal) { OnGetCoin(signal.coin()); }));
    Own(bus.GetStream<StartTopplingSignal>()
            .Where([config = &remoteConfig](const StartTopplingSignal&) { return !config->skinPoint(); })
            .First()
            .Subscribe([this](const StartTopplingSignal&) { SendCoinsForToppling(); }));
    Own(bus.GetStream<LevelClearedSignal>().First().Subscribe(
        [this](const LevelClearedSignal&) { gameObject().SetActive(false); }));
}

void CoinGroup::OnDestroy() {
    // The callbacks of the watches and flights capture this object, so they are cut off before its
    // members go.
    _toppling.Dispose();
    for (Flight& flight : _flights) flight.subscription.Dispose();
}

void CoinGroup::OnGetCoin(Coin& coin) {
    // This disables only the mesh; the coin's object stays active, and its position is still read
    // below for the flight.
    coin.Hide();
    switch (coin.effect()) {
        case Coin::Effect::None:
            Add(coin.value());
            return;
        case Coin::Effect::PickUp:
            FlyEffectCoin(coin.transform().position(), coin.value());
            return;
    }
    throw engine::ArgumentOutOfRangeError(
        "effect", "not a coin effect: " + std::to_string(static_cast<std::int32_t>(coin.effect())));
}

void CoinGroup::Add(std::int32_t amount) {
    // For a balance of zero or more this avoids overflow: 2147483640 plus 10 shows 2147483647, the
    // same cap as in the Accountant.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - _balance;
    setBalance(amount > room ? std::numeric_limits<std::int32_t>::max() : _balance + amount);
}

void CoinGroup::FlyEffectCoin(glm::vec3 position, std::int32_t value) {
    EffectCoin& effectCoin = _effectCoins->Create(position);
    auto free = std::find_if(_flights.begin(), _flights.end(), [](const Flight& f) { return f.done; });
    // With no free slot the index equals the old size, which is the slot emplace_back then adds:
    // three busy flights give slot 3. It is taken first because growth invalidates the iterator.
    const auto slot = static_cast<std::size_t>(free - _flights.begin());
    if (free == _flights.end()) _flights.emplace_back();
    // Marked busy before subscribing, so that this write cannot undo the one made when the flight
    // ends.
    _flights[slot].done = false;
    _flights[slot].subscription =
        PlayGetCoinAnimationAsync(effectCoin.transform(), _duration)
            .Subscribe([this, coin = engine::Weak<EffectCoin>(&effectCoin), value, slot](const engine::rx::Unit&) {
                // A coin destroyed in flight ends its routine early; there is then nothing to
                // return, but its value still counts.
                if (EffectCoin* landed = coin.get()) landed->Dispose();
                // Reached by index, since later flights may have moved the vector's elements.
                _flights[slot].done = true;
                Add(value);
            });
}

void CoinGroup::SendCoinsForToppling() {
    const auto watch = [this](Domino& domino) {
        // The current state is skipped: only a topple from now on sends a coin.
        _toppling.Add(domino.IsToppling()
                          .Skip(1)
                          .Where([](bool toppling) { return toppling; })
                          .First()
                          .Subscribe([this, piece = &domino](bool) { FlyEffectCoin(piece->center().position(), 1); }));
    };
    // These are the same two lists the Accountant watches, so the display and the account gain
    // from the same dominoes.
    for (Domino* domino : _player->dominoList()) watch(*domino);
    for (Domino* domino : _environments->dominoes()) watch(*domino);
}

engine::rx::Observable<engine::rx::Unit> CoinGroup::PlayGetCoinAnimationAsync(engine::Transform& target,
                                                                              float duration) {
    return engine::rx::FromRoutine(
        [this, weak = engine::Weak<engine::Transform>(&target), duration] { return FlightRoutine(weak, duration); });
}

engine::Routine CoinGroup::FlightRoutine(engine::Weak<engine::Transform> target, float duration) {
    engine::Transform* object = target.get();
    if (object == nullptr) co_return;
    const glm::vec3 from = object->position();
    const engine::Camera& gameCamera = _gameCamera->camera();
    const glm::vec3 screen = gameCamera.WorldToScreenPoint(from);
    // Only x and y of this point are used; the depth is worked out separately.
    const glm::vec3 onDisplay = _refs.displayCamera ? _refs.displayCamera->ScreenToWorldPoint(screen) : screen;
    const float displayZ = _refs.displayCamera ? _refs.displayCamera->transform().position().z : 0.0f;
    // Measured from the rig, which stays put while the camera itself glides.
    const float z = glm::distance(from, _gameCamera->transform().position()) + displayZ;
    const glm::vec3 start(onDisplay.x, onDisplay.y, z);
    const glm::vec3 destination = _refs.destination ? _refs.destination->transform().position() : start;
    // Both ends share one depth, so the flight stays in a plane facing along z. A coin 20 units
    // from the rig with the display camera at z = -5 flies at z = 15.
    const glm::vec3 end(destination.x, destination.y, z);
    float elapsed = 0.0f;
    // Time is counted from the next frame on, so the frame in which the flight begins adds nothing
    // to elapsed.
    co_await engine::NextFrame{};
    for (;;) {
        object = target.get();
        if (object == nullptr) co_return;
        elapsed += engine::Time::deltaTime();
        // The clamp stops a long last frame from overshooting: 1.1 of 1.0 seconds gives t = 1. A
        // duration of zero or less goes straight to t = 1 without dividing.
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        const float eased = engine::tween::Evaluate(_easeType, t);
        object->setPosition(start + (end - start) * eased);
        // Tested after the move, so the step at t = 1 is applied before the flight ends.
        if (elapsed >= duration) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace clackway
