#pragma once
// The player as a level would hold it, for tests: the game's domino and scaffold templates with their pools, the
// game's player template (PlayerPrefab, laid out from content/player/player_template.json), its own container under
// the project container (DominoInstaller, PlayerInstaller, PlayerSettingsInstaller), and a full-screen canvas input
// with the floating-start steering input on top. Built at a start pose; the facade and the controller are initialised.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/di/Context.h"

namespace engine {
class GameObject;
}
namespace engine::physics {
class CharacterController;
}

namespace clackway {
class CrashDetector;
class FallingDetector;
class Goal;
class GoalDetector;
class ObservableCanvasInput;
class ObservableFloatingStartPositionInput;
class OverlappingDetector;
class PlayerController;
class PlayerDomino;
class PlayerFacade;
}  // namespace clackway

namespace clackway::testing {

class HeadlessGame;

class TestPlayer {
public:
    // goal: bound in the player's container for its goal detector (may be null).
    explicit TestPlayer(HeadlessGame& game, glm::vec3 start = glm::vec3(0.0f), float headingDegrees = 0.0f,
                        Goal* goal = nullptr);
    ~TestPlayer();

    PlayerFacade& facade() const { return *_facade; }
    PlayerController& controller() const { return *_controller; }
    PlayerDomino& playerDomino() const { return *_playerDomino; }
    engine::physics::CharacterController& body() const { return *_body; }
    FallingDetector& fallingDetector() const { return *_falling; }
    OverlappingDetector& overlappingDetector() const { return *_overlapping; }
    CrashDetector& crashDetector() const { return *_crash; }
    GoalDetector& goalDetector() const { return *_goal; }
    ObservableFloatingStartPositionInput& input() const { return *_input; }
    engine::di::Container& container() { return _context.container(); }

    // A drag on the screen (pixels): pointer down at `from`, then one move per frame along the way to `to` in
    // `frames` steps; the pointer stays down.
    void DragTo(glm::vec2 from, glm::vec2 to, int frames);

private:
    HeadlessGame& _game;
    engine::di::Context _context;
    PlayerFacade* _facade = nullptr;
    PlayerController* _controller = nullptr;
    PlayerDomino* _playerDomino = nullptr;
    engine::physics::CharacterController* _body = nullptr;
    FallingDetector* _falling = nullptr;
    OverlappingDetector* _overlapping = nullptr;
    CrashDetector* _crash = nullptr;
    GoalDetector* _goal = nullptr;
    ObservableCanvasInput* _canvasInput = nullptr;
    std::unique_ptr<ObservableFloatingStartPositionInput> _input;
};

}  // namespace clackway::testing
