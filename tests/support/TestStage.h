#pragma once
// Builds plain stages for tests: a ground box whose top is at y = 0, walls and bumpers on the layers and tags the
// game gives them, and a goal volume.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace clackway {
class Goal;
}

namespace clackway::testing {

class TestStage {
public:
    // A ground slab with its top at y = 0, centred on (x, z), 1 m thick, with the ground friction the pieces are
    // tuned for.
    static engine::GameObject& Ground(float x, float z, float width, float depth);
    // A solid box on the default layer: something the player crashes into.
    static engine::GameObject& Wall(glm::vec3 center, glm::vec3 size);
    // An invisible stage edge on the bumper layer.
    static engine::GameObject& Bumper(glm::vec3 center, glm::vec3 size);
    // A goal whose trigger box has the given centre and size.
    static Goal& GoalVolume(glm::vec3 center, glm::vec3 size);
};

}  // namespace clackway::testing
