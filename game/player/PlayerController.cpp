/*
 * Turns steering events into a stored speed and a rotation, and per-frame updates into movement.
 * ControlAsync writes both as input events arrive; Update only reads them, so the body keeps
 * moving at the last speed between events. Update does nothing until Initialize has run and a
 * character controller is set.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/physics/CharacterController.h"
#include "engine/rx/CompositeSubscription.h"
#include "game/player/ObservableFloatingStartPositionInput.h"

namespace clackway {

const PlayerFacade::Settings& PlayerController::settings() const {
    // The fresh record has a top speed of 0, so under it InputToSpeed gives 0 for every input.
    static const PlayerFacade::Settings fallback;
    return _settings ? *_settings : fallback;
}

void PlayerController::Inject(engine::di::Container& container) {
    // Assigned only when a record is found, so one given through setSettings survives. It is held
    // by pointer and must outlive its use here.
    if (const auto* bound = container.TryResolve<PlayerFacade::Settings>()) _settings = bound;
}

void PlayerController::Initialize() { _initialized = true; }

void PlayerController::Update() {
    if (!_initialized || !_characterController) return;
    const float current = speed();
    if (current > 0.0f) _characterController->SimpleMove(transform().forward() * current);
}

engine::rx::Observable<engine::rx::Unit> PlayerController::ControlAsync(ObservableFloatingStartPositionInput& input) {
    auto* input_ = &input;
    // Subscriptions can outlive this component, so every callback looks it up again through the
    // weak handle. The input is a plain pointer and must still exist when someone subscribes.
    engine::Weak<PlayerController> self = engine::Weak<PlayerController>::From(*this);
    return engine::rx::Observable<engine::rx::Unit>::Create([input_, self](const engine::rx::Observer<engine::rx::Unit>&) -> engine::rx::Subscription {
        PlayerController* controller = self.get();
        if (!controller) return {};
        auto parts = std::make_shared<engine::rx::CompositeSubscription>();
        // Speed first, so that each steering event turns at the speed it just set.
        parts->Add(input_->UpdateAsObservable().Subscribe([self](const glm::vec2& v) {
            if (auto* c = self.get()) c->setSpeed(c->InputToSpeed(v));
        }));
        parts->Add(input_->EndAsObservable().Subscribe([self](const glm::vec2&) {
            if (auto* c = self.get()) c->setSpeed(0.0f);
        }));
        parts->Add(input_->UpdateAsObservable().Subscribe([self](const glm::vec2& v) {
            if (auto* c = self.get()) c->RotateTo(c->InputToRotation(v));
        }));
        return engine::rx::Subscription([parts, self] {
            // Steering ends before the speed is zeroed, so no later event can raise it again.
            parts->Dispose();
            if (auto* c = self.get()) c->setSpeed(0.0f);
        });
    });
}

float PlayerController::InputToSpeed(glm::vec2 input) const {
    const PlayerFacade::Settings& s = settings();
    const float m = glm::length(input);
    // The negated test also sends a NaN length to 0.
    if (!(m >= s.minSwipeDistance())) return 0.0f;
    const float range = s.maxSwipeDistance() - s.minSwipeDistance();
    // A dead zone as wide as the whole range leaves no ramp: any move is a full-speed move.
    if (!(range > 0.0f)) return s.maxMoveSpeed();
    // With swipe lengths 10 to 110 and speeds 1 to 5, a length of 60 gives t = 0.5 and speed 3; a
    // length of 160 gives t = 1.5, which the cap holds at 5.
    const float t = (m - s.minSwipeDistance()) / range;
    return std::min(s.minMoveSpeed() + t * (s.maxMoveSpeed() - s.minMoveSpeed()), s.maxMoveSpeed());
}

glm::quat PlayerController::InputToRotation(glm::vec2 input) const {
    // A zero vector names no heading.
    if (!(glm::dot(input, input) > 0.0f)) return transform().rotation();
    const glm::vec3 forward = transform().forward();
    // The angle is relative to the present forward, which is why it is multiplied onto the present
    // rotation below.
    const float degrees = engine::math::SignedAngle2D(input, glm::vec2(forward.x, forward.z));
    return transform().rotation() * engine::math::AngleAxis(degrees, glm::vec3(0.0f, 1.0f, 0.0f));
}

void PlayerController::RotateTo(const glm::quat& target) {
    const PlayerFacade::Settings& s = settings();
    if (!(s.maxMoveSpeed() > 0.0f)) return;
    // At speed 2 of 4, with 180 degrees per second and a 0.02 s frame, the limit is 1.8 degrees.
    // At speed 0 there is no turn.
    const float maxDegrees = speed() / s.maxMoveSpeed() * s.maxDegreesDeltaPerSec() * engine::Time::deltaTime();
    if (!(maxDegrees > 0.0f)) return;
    transform().setRotation(engine::math::RotateTowards(transform().rotation(), target, maxDegrees));
}

void PlayerController::setSpeed(float speed) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    _speed.setValue(std::isnan(speed) ? 0.0f : std::clamp(speed, 0.0f, std::numeric_limits<float>::max()));
}

bool PlayerController::isGrounded() const { return _characterController && _characterController->isGrounded(); }

}  // namespace clackway
