#include "game/scenes/LevelFailedScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/continue/RestartButton.h"
#include "game/scenes/UiElementLayout.h"

namespace clackway {
namespace {

constexpr std::string_view FILE_NAME = "scenes/level_failed.json";

const nlohmann::json& Member(const nlohmann::json& object, std::string_view name) {
    static const nlohmann::json EMPTY = nlohmann::json::object();
    const auto found = object.find(name);
    return found == object.end() ? EMPTY : *found;
}

}  // namespace

void BuildLevelFailedScene(engine::Scene& scene, engine::di::SceneContext&) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(LEVEL_FAILED_SCENE_LAYOUT);

    scene.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    engine::ui::Canvas& canvas = CreateOverlayCanvas(scene, "LevelFailedCanvas", Member(json, "canvas"), FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();

    // Covers the whole screen so that taps never reach the game below.
    engine::ui::Image& blocker =
        CreateUiImage("Blocker", root, UiElementLayout::ReadMember(json, "blocker", FILE_NAME));
    engine::ui::RectTransform::On(blocker.gameObject()).Stretch();

    CreateUiText("TitleText", root, UiElementLayout::ReadMember(json, "titleText", FILE_NAME)).setRaycastTarget(false);

    const nlohmann::json& restart = Member(json, "restartButton");
    engine::ui::Image& image = CreateUiImage(std::string(LevelFailedSceneObjects::RESTART_BUTTON), root,
                                             UiElementLayout::ReadMember(restart, "button", FILE_NAME));
    CreateUiText("RestartLabel", image.transform(), UiElementLayout::ReadMember(restart, "label", FILE_NAME))
        .setRaycastTarget(false);
    auto& button = image.gameObject().AddComponent<engine::ui::Button>();
    image.gameObject().AddComponent<RestartButton>(button);
}

}  // namespace clackway
