#pragma once
// Layout of authored UI elements read from a scene's content file: where an element sits in its parent (centre
// anchored), its size, and the optional text, font size and colour. Scene builders make their canvases and
// elements through these helpers.
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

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

namespace clackway {

class RewardBasedVideoAdButton;

struct UiElementLayout {
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
    std::string text;
    int fontSize = 0;
    std::optional<engine::Color> color;
    // Width of an outline around a text's glyphs (0: none), for labels over the 3D scene, and its colour.
    float outline = 0.0f;
    std::optional<engine::Color> outlineColor;
    // The image's sprite (a name in the sprite library or a thumbnail) and how it fills its rectangle.
    std::string sprite;
    std::optional<int> imageType;
    // Degrees a second an image turns clockwise in real time (0: still), for waiting indicators.
    float spin = 0.0f;
    // A text's alignment across its rectangle (engine::ui::Text::Alignment; absent: centred).
    std::optional<int> textAlign;

    // {"position": [x, y], "size": [w, h], "text": "...", "fontSize": n, "color": [r, g, b, a], "outline": width,
    // "outlineColor": [r, g, b, a], "sprite": "Icons/Coin", "type": "Simple" | "Sliced" | "Filled", "spin": degrees a
    // second, "align": "Left" | "Center" | "Right"}, each optional; a wrong shape throws ContentError naming the file
    // and field.
    static UiElementLayout Read(const nlohmann::json& object, std::string_view file, std::string_view field);
    // The member `name` of object read as above; an absent member gives the defaults.
    static UiElementLayout ReadMember(const nlohmann::json& object, std::string_view name, std::string_view file);

    // Places the object's rectangle: centre anchors and pivot, the position and the size.
    void Place(engine::GameObject& object) const;
};

// A screen-space canvas scaled with the screen, from {"sortingOrder", "referenceResolution", "matchWidthOrHeight"}.
engine::ui::Canvas& CreateOverlayCanvas(engine::Scene& scene, std::string name, const nlohmann::json& settings,
                                        std::string_view file);
// The object member `name` of a layout, or an empty object when it is absent (every layout field is optional).
const nlohmann::json& LayoutMember(const nlohmann::json& object, std::string_view name);

// The root of a scene shown over the game: its own event system, an overlay canvas from the layout's "canvas" and a
// full-screen "Blocker" image from its "blocker", so that taps never reach the scene below. Returns the canvas.
engine::ui::Canvas& CreateBlockingOverlay(engine::Scene& scene, std::string canvasName, const nlohmann::json& layout,
                                          std::string_view file);

// Makes the object a rewarded-advert button: an "Icon" child from the layout's "icon" when it has one, a label
// child laid out from the layout's "label", a "WaitingIndicator" child from its "waitingIndicator" (shown while no
// advert is ready), then the Button and the advert button on it.
RewardBasedVideoAdButton& AddRewardedAdButton(engine::GameObject& object, std::string labelName,
                                              const nlohmann::json& layout, std::string_view file);

// The required member `name` of object as [x, y]; a missing or wrong one throws ContentError naming file and field
// (`where` is the object's own field path, empty at the top).
glm::vec2 ReadLayoutVec2(const nlohmann::json& object, std::string_view name, std::string_view file,
                         std::string_view where = {});

// A button from {"button": element, "icon": element, "label": element}: the placed image with the Button on it and,
// when the layout has them, an icon child (name + "Icon") and a label child (name + "Label") that let pointer
// events through to it.
engine::ui::Button& CreateUiButton(std::string name, engine::Transform& parent, const nlohmann::json& layout,
                                   std::string_view file);

// A placed child element without a graphic (a group).
engine::GameObject& CreateUiObject(std::string name, engine::Transform& parent, const UiElementLayout& layout);
// A placed image with the layout's colour.
engine::ui::Image& CreateUiImage(std::string name, engine::Transform& parent, const UiElementLayout& layout);
// A placed text with the layout's wording, font size, colour and outline.
engine::ui::Text& CreateUiText(std::string name, engine::Transform& parent, const UiElementLayout& layout);

}  // namespace clackway
