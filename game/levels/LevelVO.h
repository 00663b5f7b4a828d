#pragma once
// The level being played: the authored level chosen for a progress index, with the index itself and
// the number the player sees.
#include <cstdint>

#include "game/levels/LevelMasterVO.h"

namespace clackway {

class LevelVO {
public:
    // Throws ArgumentOutOfRangeError ("index") for a negative index.
    LevelVO(LevelMasterVO master, std::int32_t index);

    const LevelMasterVO& master() const { return _master; }
    // 0-based progress index: the level-progress entries when the level was chosen.
    std::int32_t index() const { return _index; }
    // index + 1, shown to the player and reported to adverts and analytics; grows past the end of the set.
    std::int32_t number() const { return _index + 1; }

    std::span<const glm::vec3> linePoints() const { return _master.linePoints(); }
    glm::vec3 startPoint() const { return _master.startPoint(); }
    glm::vec3 goalPoint() const { return _master.goalPoint(); }
    glm::quat startRotation() const { return _master.startRotation(); }
    glm::quat goalRotation() const { return _master.goalRotation(); }
    float goalWidth() const { return _master.goalWidth(); }

private:
    LevelMasterVO _master;
    std::int32_t _index;
};

}  // namespace clackway
