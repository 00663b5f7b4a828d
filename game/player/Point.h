#pragma once
// One authored point of a path description (editor tooling); the game does not read it at run time.
#include <glm/vec3.hpp>

namespace clackway {

struct Point {
    explicit Point(glm::vec3 position_) : position(position_) {}

    glm::vec3 position;
};

}  // namespace clackway
