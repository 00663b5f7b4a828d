/*
 * Sweeps a UI element sideways around its starting place while shrinking and growing it. Awake
 * stores the centre, which has to happen before the first Pose; OnEnable restarts the clock,
 * Update advances it, and both let Pose derive position and scale from it.
 */
#include "game/scenes/TutorialHandMotion.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/RectTransform.h"

namespace clackway {

TutorialHandMotion::Settings TutorialHandMotion::Read(const nlohmann::json& json, const std::string& file) {
    using engine::resources::RequireField;
    constexpr const char* WHERE = "tutorialHandMotion";
    Settings settings;
    settings.swing = RequireField<float>(json, "swing", file, WHERE);
    settings.period = RequireField<float>(json, "period", file, WHERE);
    settings.press = RequireField<float>(json, "press", file, WHERE);
    if (!(settings.swing >= 0.0f) || !std::isfinite(settings.swing))
        throw engine::resources::ContentError(file, "tutorialHandMotion.swing", "expected 0 or more");
    // Zero is refused because Update and Pose divide by the period.
    if (!(settings.period > 0.0f) || !std::isfinite(settings.period))
        throw engine::resources::ContentError(file, "tutorialHandMotion.period", "expected a positive time");
    if (!(settings.press > 0.0f && settings.press <= 1.0f))
        throw engine::resources::ContentError(file, "tutorialHandMotion.press", "expected a scale in (0, 1]");
    return settings;
}

void TutorialHandMotion::Awake() {
    _baseX = engine::ui::RectTransform::On(gameObject()).anchoredPosition().x;
}

void TutorialHandMotion::OnEnable() {
    // Each showing starts from the middle of the sweep.
    _elapsed = 0.0f;
    Pose();
}

void TutorialHandMotion::Update() {
    // Wrapping keeps the overshoot: with a period of 2, 1.9 plus 0.2 gives 0.1, so the motion does
    // not jump.
    _elapsed = std::fmod(_elapsed + engine::Time::deltaTime(), _settings.period);
    Pose();
}

void TutorialHandMotion::Pose() {
    const float phase = 2.0f * std::numbers::pi_v<float> * _elapsed / _settings.period;
    engine::ui::RectTransform& rect = engine::ui::RectTransform::On(gameObject());
    glm::vec2 position = rect.anchoredPosition();
    // The swing is the full width: 40 moves the element 20 to either side. Only x is replaced; y
    // stays as it was.
    position.x = _baseX + 0.5f * _settings.swing * std::sin(phase);
    rect.setAnchoredPosition(position);
    const float c = std::cos(phase);
    // Smallest in the middle, full size at both ends: with press 0.8 the scale is 0.8 at phase 0
    // and 1 a quarter period later, so it dips twice a period.
    const float scale = 1.0f - (1.0f - _settings.press) * c * c;
    transform().setLocalScale({scale, scale, 1.0f});
}

}  // namespace clackway
