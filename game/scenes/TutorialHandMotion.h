#pragma once
// The tutorial hint's hand showing the drag: it sweeps from side to side about where it was placed, pressed down
// (smaller) as it passes the middle and lifted at the turns. Game time, so a paused game holds it still.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"

namespace clackway {

class TutorialHandMotion final : public engine::Component {
public:
    struct Settings {
        // Width of the sweep, in canvas units.
        float swing = 0.0f;
        // Seconds of one sweep there and back.
        float period = 1.0f;
        // The hand's scale while pressed (1: no press).
        float press = 1.0f;
    };

    // {"swing": units, "period": seconds, "press": scale}; a wrong value throws ContentError naming the field.
    static Settings Read(const nlohmann::json& json, const std::string& file);

    explicit TutorialHandMotion(const Settings& settings) : _settings(settings) {}

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Pose();

    Settings _settings;
    float _baseX = 0.0f;
    float _elapsed = 0.0f;
};

}  // namespace clackway
