#pragma once
// Paints small pictures in code for the UI (icons without asset files): filled shapes with one pixel of
// anti-aliasing, laid over each other in the order painted. Coordinates are in the picture's own units, 0..1 across
// its width and 0..height/width up its height, y up, so a recipe reads the same at any resolution.
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

class SpritePainter {
public:
    // A transparent picture; a size that is not positive throws ArgumentOutOfRangeError.
    SpritePainter(int width, int height);

    void Disc(glm::vec2 centre, float radius, const Color& color);
    // A ring between the radii; with a sweep under 360 only the arc that starts `startDegrees` clockwise from
    // straight up and runs clockwise.
    void Ring(glm::vec2 centre, float innerRadius, float outerRadius, const Color& color, float startDegrees = 0.0f,
              float sweepDegrees = 360.0f);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color);
    // A closed polygon (either winding; self-crossings fill by the even-odd rule).
    void Polygon(std::span<const glm::vec2> points, const Color& color);
    // A thick segment with round ends.
    void Capsule(glm::vec2 a, glm::vec2 b, float radius, const Color& color);

    // The picture as painted; transparent pixels take the colour of a painted neighbour so that filtering
    // does not darken the edges.
    SpriteImage Finish() const;

private:
    // Lays colour over the pixels whose signed distance (in units, negative inside) the function gives, within
    // the box.
    template <typename Distance>
    void Fill(glm::vec2 min, glm::vec2 max, const Color& color, Distance&& distance);

    int _width, _height;
    // Units per pixel.
    float _unit;
    std::vector<Color> _pixels;
};

}  // namespace engine::ui
