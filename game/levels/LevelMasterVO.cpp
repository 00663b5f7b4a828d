/*
 * Copies and checks a level's path once, at construction, so that the start and goal rotations can
 * index its points without checks of their own.
 */
#include "game/levels/LevelMasterVO.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"

namespace clackway {

LevelMasterVO::LevelMasterVO(std::span<const glm::vec3> linePoints, std::string stageTemplate, float goalWidth)
    : _linePoints(linePoints.begin(), linePoints.end()),
      _stageTemplate(std::move(stageTemplate)),
      _goalWidth(goalWidth) {
    if (_linePoints.size() < 2) throw engine::ArgumentError("linePoints", "a level path needs at least two points");
    // An infinite coordinate or width would put the goal and the player's path nowhere a camera or cast can reach.
    for (const glm::vec3& point : _linePoints)
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            throw engine::ArgumentError("linePoints", "every point must be finite");
    if (!std::isfinite(_goalWidth)) throw engine::ArgumentError("goalWidth", "the goal width must be finite");
}

// A path starting (0, 0, 0), (0, 0, 5) looks along (0, 0, 5).
glm::quat LevelMasterVO::startRotation() const {
    return engine::math::LookRotation(_linePoints[1] - _linePoints[0], glm::vec3(0, 1, 0));
}

// A path ending (0, 0, 5), (0, 0, 9) looks along (0, 0, -4). With just two points, n - 2 is 0, so
// start and goal face each other.
glm::quat LevelMasterVO::goalRotation() const {
    const auto n = _linePoints.size();
    return engine::math::LookRotation(_linePoints[n - 2] - _linePoints[n - 1], glm::vec3(0, 1, 0));
}

}  // namespace clackway
