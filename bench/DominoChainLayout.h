#pragma once
// The benchmark chains: dominoes laid along straight runs and alternating 90-degree arcs at a fixed spacing,
// shared by the bare-Bullet peer and the engine's own chain so both topple the same layout.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <vector>

namespace bench {

// The measured recipe: pieces, spacing, world and sleeping settings.
struct DominoRecipe {
    float width = 0.6f;
    float height = 1.0f;
    float thickness = 0.15f;
    float spacing = 0.3f;
    float gravity = 40.0f;
    float pieceFriction = 0.5f;
    float groundFriction = 1.6f;
    int solverIterations = 10;
    int substeps = 3;
    float fixedStep = 0.02f;
    float deactivationTime = 1.0f;
    float mass = 1.0f;
    // Poke: this fraction of m·g at the top of the first piece, along its facing, for pokeSteps steps.
    float pokeFraction = 0.5f;
    int pokeSteps = 3;
};

// One piece on the ground: its base centre at y = 0 and its heading (facing = rotation of +z about +y).
struct DominoPlacement {
    glm::vec3 base{0.0f};
    float heading = 0.0f;
    glm::quat rotation() const { return glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)); }
    glm::vec3 forward() const { return {std::sin(heading), 0.0f, std::cos(heading)}; }
};

// Runs of `straightRun` pieces alternating with 90-degree arcs of `arcRadius`, turning left then right, so the
// path zig-zags forward and never crosses itself.
inline std::vector<DominoPlacement> LayDominoChain(int count, float spacing = 0.3f, int straightRun = 20,
                                                   float arcRadius = 4.0f) {
    std::vector<DominoPlacement> out;
    out.reserve(static_cast<std::size_t>(count));
    glm::vec3 p(0.0f);
    float heading = 0.0f;
    const float turnPerPiece = spacing / arcRadius;
    const int arcPieces = static_cast<int>(std::lround(1.5707963f / turnPerPiece));
    int segment = 0;
    int inSegment = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({p, heading});
        const bool straight = segment % 2 == 0;
        float turn = 0.0f;
        if (!straight) turn = ((segment / 2) % 2 == 0 ? -1.0f : 1.0f) * turnPerPiece;
        // Step along the chord of the arc so consecutive pieces keep the spacing.
        const float mid = heading + turn * 0.5f;
        p += glm::vec3(std::sin(mid), 0.0f, std::cos(mid)) * spacing;
        heading += turn;
        if (++inSegment >= (straight ? straightRun : arcPieces)) {
            inSegment = 0;
            ++segment;
        }
    }
    return out;
}

// Index one past the farthest piece tilted beyond `degrees` from upright (0 when none has tipped).
template <typename UpOf>
int ChainFront(int count, UpOf&& upOf, float degrees = 30.0f) {
    const float cosLimit = std::cos(glm::radians(degrees));
    int front = 0;
    for (int i = 0; i < count; ++i)
        if (upOf(i).y < cosLimit) front = i + 1;
    return front;
}

}  // namespace bench
