#pragma once
// An axis-aligned box given by its centre and half-size (extents).
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    constexpr Bounds() = default;
    // From centre and full size (as the engine's box colliders and meshes state it).
    static Bounds FromCenterSize(glm::vec3 center, glm::vec3 size) { return Bounds{center, size * 0.5f}; }
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return Bounds{(min + max) * 0.5f, (max - min) * 0.5f}; }
    Bounds(glm::vec3 center_, glm::vec3 extents_) : center(center_), extents(extents_) {}

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Grows to include the point.
    void Encapsulate(glm::vec3 point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }
    // Grows to include the other box.
    void Encapsulate(const Bounds& other) { SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }
    void SetMinMax(glm::vec3 lo, glm::vec3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Inside or on the surface.
    bool Contains(glm::vec3 p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Overlapping or touching.
    bool Intersects(const Bounds& o) const {
        const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

}  // namespace engine
