#pragma once
// The player template as an editor would author it, laid out from PlayerTemplateSettings: the root "Player" (player
// layer, PlayerTag, PlayerFacade, DominoPutter) and under it the body "PlayerDomino" carrying the heading, the
// character controller, PlayerController, the footprint box and PlayerDomino with its skin container and centre
// point, and the falling, overlapping, crash and goal detectors. The scene then runs the player's installers
// (DominoInstaller, PlayerInstaller, PlayerSettingsInstaller) over the root and initialises it.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::physics {
class CharacterController;
}

namespace clackway {

class CrashDetector;
class DominoPutter;
class FallingDetector;
class GoalDetector;
class OverlappingDetector;
class PlayerController;
class PlayerDomino;
class PlayerFacade;
class PlayerTemplateSettings;

namespace PlayerPrefab {

// The parts of a built player that the scene wires and tests reach.
struct Parts {
    engine::GameObject* root = nullptr;
    PlayerFacade* facade = nullptr;
    DominoPutter* putter = nullptr;
    PlayerController* controller = nullptr;
    PlayerDomino* playerDomino = nullptr;
    engine::physics::CharacterController* body = nullptr;
    FallingDetector* fallingDetector = nullptr;
    OverlappingDetector* overlappingDetector = nullptr;
    CrashDetector* crashDetector = nullptr;
    GoalDetector* goalDetector = nullptr;
};

// Builds the player under `parent` (the scene root when null), its body at `start` facing `headingDegrees` about
// world up; the facade's references are wired. Nothing is injected or initialised yet.
Parts Build(const PlayerTemplateSettings& layout, glm::vec3 start = glm::vec3(0.0f), float headingDegrees = 0.0f,
            engine::Transform* parent = nullptr);

}  // namespace PlayerPrefab
}  // namespace clackway
