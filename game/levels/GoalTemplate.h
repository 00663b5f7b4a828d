#pragma once
// The authored goal (content/stages/Goal.json): the trigger box, the check-pattern strip and the two confetti
// emitters, and the template the game scene makes its Goal from.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class Material;
}
namespace engine::resources {
class Resources;
}

namespace clackway {

class GoalTemplate {
public:
    static constexpr std::string_view DEFAULT_PATH = "stages/Goal";

    // The trigger's box for a width of 1 (the goal scales it across the path).
    glm::vec3 triggerCenter{0.0f};
    glm::vec3 triggerSize{1.0f};
    // The strip's length along the path, and its look.
    float patternHeight = 1.0f;
    std::shared_ptr<engine::Material> patternMaterial;
    // The emitters' height above the goal and their burst.
    float confettiHeight = 0.0f;
    float confettiDuration = 1.0f;
    float confettiLifetime = 1.0f;
    float confettiSpeed = 1.0f;
    float confettiSize = 0.1f;
    float confettiGravity = 1.0f;
    float confettiAngle = 25.0f;
    std::int32_t confettiCount = 0;
    std::vector<engine::Color> confettiColors;

    // "Goal": the Goal on the root, facing +z (the approaching player comes from +z after the goal's rotation),
    // with children "Pattern", "Trigger", "ConfettiL" and "ConfettiR"; emitters do not play on awake.
    engine::Prefab MakePrefab() const;

    // {"trigger": {"center": [..], "size": [..]}, "pattern": {"height": h, "material": MATERIAL},
    //  "confetti": {"height": .., "duration": .., "lifetime": .., "speed": .., "size": .., "gravity": ..,
    //  "angle": .., "count": n, "colors": [COLOUR, ...]}}. Throws ContentError naming the file and field.
    static GoalTemplate FromJson(const nlohmann::json& json, const std::string& file);
    static const GoalTemplate& Load(engine::resources::Resources& resources, std::string_view path = DEFAULT_PATH);
};

}  // namespace clackway
