#pragma once
// Turns the steering vector of the floating-start input into a speed and a heading, and moves the player's
// character body forward at that speed every frame (at speed 0 the body is left alone, gravity included).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "game/player/PlayerFacade.h"

namespace engine::physics {
class CharacterController;
}

namespace clackway {

class ObservableFloatingStartPositionInput;

class PlayerController : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    void setCharacterController(engine::physics::CharacterController* controller) { _characterController = controller; }
    engine::physics::CharacterController* characterController() const { return _characterController; }
    // The tuning record; the container's record replaces it at injection.
    void setSettings(const PlayerFacade::Settings& settings) { _settings = &settings; }
    const PlayerFacade::Settings& settings() const;

    void Inject(engine::di::Container& container) override;
    // Starts the movement loop.
    void Initialize() override;
    void Update() override;

    // Steering while subscribed: each steering vector sets the speed, then turns towards its heading; the end of a
    // gesture sets the speed to 0. Never emits; disposing it ends the steering and sets the speed to 0.
    engine::rx::Observable<engine::rx::Unit> ControlAsync(ObservableFloatingStartPositionInput& input);

    // 0 inside the dead zone, then linear from minMoveSpeed to maxMoveSpeed, capped there.
    float InputToSpeed(glm::vec2 input) const;
    // The heading whose forward points along the input read as a world direction (x is world x, y is world z).
    glm::quat InputToRotation(glm::vec2 input) const;
    // Turns towards target by at most (speed / maxMoveSpeed) x maxDegreesDeltaPerSec x this frame's delta time.
    void RotateTo(const glm::quat& target);

    const engine::rx::ReadOnlyReactiveProperty<float>& Speed() const { return _speed.AsReadOnly(); }
    float speed() const { return _speed.value(); }
    // Clamped to 0..the largest float (NaN counts as 0).
    void setSpeed(float speed);
    bool isGrounded() const;

private:
    engine::physics::CharacterController* _characterController = nullptr;
    const PlayerFacade::Settings* _settings = nullptr;
    engine::rx::ReactiveProperty<float> _speed{0.0f};
    bool _initialized = false;
};

}  // namespace clackway
