#pragma once
// The authored shape of the domino and scaffold templates (content/settings/domino.json): piece size, mass and
// friction, scaffold size and friction, put-animation length, the pools' initial size, and the physics world the
// pieces are tuned for (gravity, substeps, solver iterations, sleeping and settling).
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/physics/PhysicsWorld.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class DominoTemplateSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "settings/domino";

    // The asset at a resource path; cached by the resources. Missing or malformed fields throw ContentError.
    static const DominoTemplateSettings& Load(engine::resources::Resources& resources,
                                              std::string_view path = RESOURCE_PATH);

    // Width, height and thickness of a piece; its pivot is the middle of its base.
    glm::vec3 pieceSize{0.6f, 1.0f, 0.15f};
    float pieceMass = 1.0f;
    float pieceFriction = 0.5f;
    // The plate a piece stands on; its top is at the piece's base.
    glm::vec3 scaffoldSize{0.6f, 0.02f, 0.15f};
    float scaffoldFriction = 1.6f;
    // Friction of the stage's ground (Bullet multiplies both sides' values).
    float groundFriction = 1.6f;
    float putAnimationSeconds = 0.25f;
    int initialPoolSize = 64;
    // How long the next piece along a toppling trail may stand after its neighbour toppled before it is pushed on.
    float chainRelaySeconds = 0.15f;
    engine::physics::PhysicsWorld::Settings world;
};

}  // namespace clackway
