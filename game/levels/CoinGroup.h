#pragma once
// The coin counter of the game scene. It starts at the balance held at level start; a picked coin is hidden at
// once and either counted at once or, with the PickUp effect, sent as an effect coin flying from where it lay to
// the counter, which counts it when it lands. When skin points are off, every domino that topples after the tap
// sends one more coin. The counter hides itself when the level is cleared, and entirely with the coin feature off.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/di/Injectable.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/tween/Ease.h"
#include "game/flow/CanvasElement.h"
#include "game/levels/EffectCoin.h"
#include "game/progression/CoinBalanceVO.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace clackway {

class Coin;
class Domino;
class Environments;
class GameCamera;
class PlayerFacade;

class CoinGroup : public CanvasElement, public engine::di::Injectable {
public:
    // The counter's parts (what an editor would wire).
    struct References {
        // Shows the displayed number.
        engine::ui::Text* counter = nullptr;
        // The rectangle on the display where flying coins land.
        engine::ui::RectTransform* destination = nullptr;
        // The camera that draws the display canvas; null for a canvas drawn straight to the screen, whose world
        // coordinates are screen pixels.
        engine::Camera* displayCamera = nullptr;
    };

    void SetReferences(const References& references) { _refs = references; }

    // The flight's easing curve.
    engine::tween::Ease easeType() const { return _easeType; }
    void setEaseType(engine::tween::Ease ease) { _easeType = ease; }
    // Seconds of one flight to the counter.
    float duration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    // The displayed number; writing it writes its decimal digits to the counter.
    std::int32_t balance() const { return _balance; }
    void setBalance(std::int32_t value);

    // Takes IRemoteConfig, the signal bus, the GameCamera, the starting CoinBalanceVO, the PlayerFacade,
    // Environments and EffectCoin::Factory, then sets the counter up.
    void Inject(engine::di::Container& container) override;
    void OnDestroy() override;

    // Flies the object from its place as seen by the game camera to the destination, over `duration` seconds of
    // game time on the easing curve, starting one frame after subscription; emits once and completes when the
    // flight ends, early if the object is destroyed. Disposing the subscription stops the flight.
    engine::rx::Observable<engine::rx::Unit> PlayGetCoinAnimationAsync(engine::Transform& target, float duration);

private:
    // One flight that counts when it lands; slots are reused so that coins picked during play allocate nothing.
    struct Flight {
        engine::rx::Subscription subscription;
        bool done = true;
    };

    engine::Routine FlightRoutine(engine::Weak<engine::Transform> target, float duration);
    void OnGetCoin(Coin& coin);
    // Takes an effect coin at the world position, flies it, returns it to the pool and then counts `value`.
    void FlyEffectCoin(glm::vec3 position, std::int32_t value);
    void Add(std::int32_t amount);
    void SendCoinsForToppling();

    References _refs;
    engine::tween::Ease _easeType = engine::tween::Ease::Linear;
    float _duration = 1.0f;
    std::int32_t _balance = 0;
    GameCamera* _gameCamera = nullptr;
    PlayerFacade* _player = nullptr;
    Environments* _environments = nullptr;
    EffectCoin::Factory* _effectCoins = nullptr;
    std::vector<Flight> _flights;
    // One watch per domino, made at the tap.
    engine::rx::CompositeSubscription _toppling;
};

}  // namespace clackway
