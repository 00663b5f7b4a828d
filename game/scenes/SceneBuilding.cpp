#include "game/scenes/SceneBuilding.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace clackway::scenes {

namespace {

// Every layout is authored for a portrait phone of this size; canvases scale to the real screen.
constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};
// Portrait layouts follow the screen's width.
constexpr float MATCH_WIDTH_OR_HEIGHT = 0.0f;

void Place(engine::ui::RectTransform& rect, const Placement& placement) {
    rect.setAnchorMin(placement.anchorMin);
    rect.setAnchorMax(placement.anchorMax);
    rect.setSizeDelta(placement.size);
    rect.setAnchoredPosition(placement.position);
}

engine::GameObject* FindBelow(engine::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name) return &root.gameObject();
    for (engine::Transform* child : root.children())
        if (engine::GameObject* found = FindBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

engine::ui::Canvas& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& object = scene.CreateGameObject(name);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.setSortingOrder(sortingOrder);
    auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
    scaler.setUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution(REFERENCE_RESOLUTION);
    scaler.setMatchWidthOrHeight(MATCH_WIDTH_OR_HEIGHT);
    return canvas;
}

engine::GameObject& MakeElement(engine::Transform& parent, const std::string& name, const Placement& placement) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(engine::ui::RectTransform::On(object), placement);
    return object;
}

engine::ui::Image& MakeImage(engine::Transform& parent, const std::string& name, const Placement& placement,
                             engine::Color color) {
    engine::GameObject& object = MakeElement(parent, name, placement);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.setColor(color);
    return image;
}

engine::ui::Text& MakeText(engine::Transform& parent, const std::string& name, const Placement& placement,
                           std::string text, int fontSize, engine::Color color) {
    engine::GameObject& object = MakeElement(parent, name, placement);
    auto& label = object.AddComponent<engine::ui::Text>();
    label.setText(std::move(text));
    label.setFontSize(fontSize);
    label.setColor(color);
    return label;
}

engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, const Placement& placement,
                               const std::string& label, engine::Color color) {
    engine::ui::Image& image = MakeImage(parent, name, placement, color);
    auto& button = image.gameObject().AddComponent<engine::ui::Button>();
    if (!label.empty())
        MakeText(image.transform(), name + "Label", Placement::Fill(), label, 48, engine::Color::Black());
    return button;
}

engine::GameObject* FindObject(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.rootObjects())
        if (engine::GameObject* found = FindBelow(root->transform(), name)) return found;
    return nullptr;
}

}  // namespace clackway::scenes
