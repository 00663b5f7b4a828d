#pragma once
// The authored look and tuning of coins, keys and effect coins (content/settings/coins.json): model sizes and
// colours, trigger boxes, the pick-up animation, a coin's default value and effect, the effect-coin pool's
// initial size and the counter's flight.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "engine/tween/Ease.h"
#include "game/levels/Coin.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class CoinTemplateSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "settings/coins";

    // What coins and keys share: a spinning model above a trigger box, and a "Get" state that lifts and shrinks it.
    struct Pickup {
        // Width, height and thickness of the model.
        glm::vec3 size{0.5f};
        // Height of the model's centre above the item's pivot (on the ground).
        float height = 0.5f;
        // The trigger box, centred on the model.
        glm::vec3 triggerSize{1.0f};
        glm::vec4 color{1.0f};
        float spinDegreesPerSecond = 0.0f;
        float getSeconds = 0.35f;
        // How far the model rises while it shrinks away.
        float getRise = 0.0f;
    };

    // The burst of a picked coin.
    struct Particles {
        int count = 0;
        float lifetime = 0.5f;
        float speed = 1.0f;
        float size = 0.1f;
        // Half-angle in degrees of the cone around straight up that particles leave in.
        float coneAngle = 0.0f;
    };

    // The asset at a resource path; cached by the resources. Missing or malformed fields throw ContentError.
    static const CoinTemplateSettings& Load(engine::resources::Resources& resources,
                                            std::string_view path = RESOURCE_PATH);

    Pickup coin;
    std::int32_t coinValue = 1;
    Coin::Effect coinEffect = Coin::Effect::None;
    Particles coinParticles;
    Pickup key;
    // Size of the effect coin's model in display units.
    glm::vec3 effectCoinSize{1.0f};
    glm::vec4 effectCoinColor{1.0f};
    int effectCoinPoolSize = 0;
    // The counter's flight: CoinGroup::duration and easeType.
    float flightSeconds = 1.0f;
    engine::tween::Ease flightEase = engine::tween::Ease::Linear;
};

}  // namespace clackway
