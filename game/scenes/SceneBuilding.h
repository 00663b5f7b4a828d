#pragma once
// Small makers for what the scene builders lay out by hand: canvases, images, texts and buttons placed by
// anchors, each a named object so that tests and the autoplay driver can find them.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace clackway::scenes {

// Where a UI element sits in its parent: anchors (fractions of the parent) and a size in canvas units.
struct Placement {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 size{0.0f};
    glm::vec2 position{0.0f};

    // Fills the parent.
    static Placement Fill() { return {}; }
    // A box of the given size centred on the anchor point (x, y) of the parent.
    static Placement At(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
        return {anchor, anchor, size, position};
    }
};

// A screen-space canvas with an event system, scaled for the reference resolution of the game's layouts.
engine::ui::Canvas& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
// An empty UI element.
engine::GameObject& MakeElement(engine::Transform& parent, const std::string& name, const Placement& placement);
engine::ui::Image& MakeImage(engine::Transform& parent, const std::string& name, const Placement& placement,
                             engine::Color color = engine::Color::White());
engine::ui::Text& MakeText(engine::Transform& parent, const std::string& name, const Placement& placement,
                           std::string text, int fontSize, engine::Color color = engine::Color::White());
// A button with its image; label may be empty.
engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, const Placement& placement,
                               const std::string& label = {}, engine::Color color = engine::Color::White());

// The first object of that name in the scene (any depth, inactive ones too), or null.
engine::GameObject* FindObject(engine::Scene& scene, const std::string& name);

}  // namespace clackway::scenes
