#pragma once
// The authored layout of the player template (content/player/player_template.json): the piece's footprint and
// centre height, the character body, and the points and volumes of the falling, overlapping, crash and goal
// detectors, all relative to the player's body.
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine::resources {
class Resources;
}

namespace clackway {

class PlayerTemplateSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "player/player_template";

    // The asset at a resource path; cached by the resources. Missing or malformed fields throw ContentError.
    static const PlayerTemplateSettings& Load(engine::resources::Resources& resources,
                                              std::string_view path = RESOURCE_PATH);

    glm::vec3 pieceSize{0.6f, 1.0f, 0.15f};
    // Height of the centre point, the origin of the placement cast.
    float centerHeight = 0.5f;
    float bodyRadius = 0.25f;
    float bodyHeight = 1.0f;
    float bodyGravity = -14.0f;
    float bodySkinWidth = 0.02f;
    float fallingMaxDistance = 1.0f;
    std::vector<glm::vec3> fallingPoints;
    float overlappingCheckDistance = 0.45f;
    std::vector<glm::vec3> overlappingPoints;
    glm::vec3 crashCenter{0.0f};
    glm::vec3 crashSize{0.5f};
    std::vector<glm::vec3> goalPoints;
};

}  // namespace clackway
