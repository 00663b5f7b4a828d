#pragma once
// What the stage builder needs of the path line: the level's points and the theme's colour.
#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Color.h"

namespace clackway {

class IPathLine {
public:
    virtual ~IPathLine() = default;
    // Appends the points in order.
    virtual void AddPoints(std::span<const glm::vec3> points) = 0;
    virtual void setColor(const engine::Color& color) = 0;
};

}  // namespace clackway
