/*
 * Folds points or boxes into one bounding box. Both Accumulate overloads ask IsAllZero first,
 * because enclosing into the starting box would pull in the origin: (2,0,0) and (4,0,0) would span
 * 0 to 4 instead of 2 to 4.
 */
#include "game/common/Vector3Extensions.h"

#include "engine/core/Math.h"

namespace clackway::Vector3Extensions {

bool IsAllZero(const engine::Bounds& box) {
    return engine::math::VectorEquals(box.center, glm::vec3(0.0f)) &&
           engine::math::VectorEquals(box.extents, glm::vec3(0.0f));
}

void Accumulate(engine::Bounds& box, glm::vec3 point) {
    if (IsAllZero(box))
        box = engine::Bounds(point, glm::vec3(0.0f));
    else
        box.Encapsulate(point);
}

void Accumulate(engine::Bounds& box, const engine::Bounds& element) {
    if (IsAllZero(box))
        box = element;
    else
        box.Encapsulate(element);
}

engine::Bounds GetBounds(std::span<const glm::vec3> positions) {
    engine::Bounds box;
    for (const glm::vec3& p : positions) Accumulate(box, p);
    return box;
}

}  // namespace clackway::Vector3Extensions
