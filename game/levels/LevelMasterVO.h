#pragma once
// One authored level: the path from the player's start to the goal, the stage template and the goal width.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <vector>

namespace clackway {

class LevelMasterVO {
public:
    // Copies the points. Throws ArgumentError ("linePoints") for fewer than two points (the start and goal
    // poses need a first and a last segment) or a point that is not finite, and ("goalWidth") for a width that
    // is not finite.
    LevelMasterVO(std::span<const glm::vec3> linePoints, std::string stageTemplate, float goalWidth);

    std::span<const glm::vec3> linePoints() const { return _linePoints; }
    // Resource id of the stage template ("Stages/Stage01") built under the stage parent.
    const std::string& stageTemplate() const { return _stageTemplate; }
    float goalWidth() const { return _goalWidth; }

    glm::vec3 startPoint() const { return _linePoints.front(); }
    glm::vec3 goalPoint() const { return _linePoints.back(); }
    // Looks along the first segment, world up.
    glm::quat startRotation() const;
    // Looks from the last point back to the one before it, toward the approaching player.
    glm::quat goalRotation() const;

private:
    std::vector<glm::vec3> _linePoints;
    std::string _stageTemplate;
    float _goalWidth;
};

}  // namespace clackway
