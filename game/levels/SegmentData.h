#pragma once
// One authored path segment: straight from start to end, or curved through the control point.
#include <glm/glm.hpp>

#include "game/levels/LineSegment.h"

namespace clackway {

struct SegmentData {
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f};
    glm::vec3 controlPoint{0.0f};
    LineSegment::LineType lineType = LineSegment::LineType::Straight;
};

}  // namespace clackway
