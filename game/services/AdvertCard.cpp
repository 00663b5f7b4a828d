/*
 * Shows the countdown of the advert the kit is playing and turns taps on the card into kit calls.
 * LateUpdate polls the kit, switches the card on or off and refreshes it, while Update follows the
 * pointer. A tap never hides the card directly: it asks the kit, and the card goes once a later
 * poll finds no showing.
 */
#include "game/services/AdvertCard.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/AdsKit.h"

namespace clackway {

// The other methods use the parts without testing them, so a missing one is refused here by name.
AdvertCard::AdvertCard(Parts parts, Texts texts) : _parts(parts), _texts(std::move(texts)) {
    if (!_parts.card) throw engine::ArgumentError("card");
    if (!_parts.title) throw engine::ArgumentError("title");
    if (!_parts.countdown) throw engine::ArgumentError("countdown");
    if (!_parts.countdownRing) throw engine::ArgumentError("countdownRing");
    if (!_parts.closeButton) throw engine::ArgumentError("closeButton");
    if (!_parts.body) throw engine::ArgumentError("body");
}

platform::AdsKit& AdvertCard::kit() const {
    return _kit ? *_kit : platform::AdsKit::Instance();
}

void AdvertCard::Awake() {
    _parts.card->SetActive(false);
}

void AdvertCard::Update() {
    if (_shown) FollowPointer();
}

void AdvertCard::LateUpdate() {
    const std::optional<double> secondsLeft = kit().showingSecondsLeft();
    if (secondsLeft.has_value() != _shown) {
        _shown = secondsLeft.has_value();
        _parts.card->SetActive(_shown);
        // Differs from any count of zero or more, so the first Refresh of a showing writes its
        // texts at once.
        _shownSeconds = -1;
        // The first poll's value is taken as the full length for the ring: starting at 5 seconds,
        // 2 left fill it to 0.4.
        _showingFor = secondsLeft.value_or(0.0);
        // Only a press that begins on the card can be a tap on it: a finger already down waits until it lifts.
        _pressedOnCard = false;
        const engine::ui::PointerSource* pointer = Pointer();
        _heldBefore = pointer && pointer->isPressed();
    }
    if (!_shown) return;
    Refresh(*secondsLeft);
}

void AdvertCard::Refresh(double secondsLeft) {
    // A length of zero gives an empty ring instead of a division by zero.
    _parts.countdownRing->setFillAmount(_showingFor > 0.0 ? static_cast<float>(secondsLeft / _showingFor) : 0.0f);
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over.
    const auto seconds = static_cast<std::int64_t>(std::ceil(secondsLeft));
    // Texts change once a second, not every frame.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    const bool rewarded = kit().showingKind() == platform::AdsKit::AdKind::Rewarded;
    _parts.title->setText(rewarded ? _texts.rewardedTitle : _texts.interstitialTitle);
    const std::string& countdown = rewarded && kit().showingPays() ? _texts.rewardCountdown : _texts.closeCountdown;
    // The wording is known only at run time, so fmt checks its placeholder here and throws if it
    // is malformed.
    _parts.countdown->setText(fmt::format(fmt::runtime(countdown), seconds));
}

const engine::ui::PointerSource* AdvertCard::Pointer() const {
    const engine::ui::UiSystem* ui = gameObject().scene().engine().GetSystem<engine::ui::UiSystem>();
    // Null when the engine has no UI system; both callers allow for that.
    return ui ? &ui->pointer() : nullptr;
}

void AdvertCard::FollowPointer() {
    const engine::ui::PointerSource* pointer = Pointer();
    if (!pointer) return;
    const bool pressed = pointer->isPressed();
    // Ignores a press carried over from before the card appeared, including the frame in which it
    // lifts.
    if (_heldBefore) {
        _heldBefore = pressed;
        return;
    }
    if (pressed && !_pressedOnCard) {
        _pressedOnCard = true;
        _pressedAt = pointer->position();
    }
    if (pressed || !_pressedOnCard) return;
    _pressedOnCard = false;
    const glm::vec2 at = pointer->position();
    // Press and release must both lie in the same rectangle, so sliding off cancels the tap. The
    // close button is tested first and wins where it overlaps the body.
    if (_parts.closeButton->ContainsScreenPoint(_pressedAt) && _parts.closeButton->ContainsScreenPoint(at)) {
        kit().CloseShowing();
    } else if (_parts.body->ContainsScreenPoint(_pressedAt) && _parts.body->ContainsScreenPoint(at)) {
        kit().ClickShowing();
    }
}

}  // namespace clackway
