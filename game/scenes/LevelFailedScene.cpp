/*
 * Lays out the screen shown after a lost level: a blocking canvas, a title and one restart button,
 * placed from JSON. The builder only creates and connects the pieces; reacting to the press is
 * left to the RestartButton component, and the container argument is not used.
 */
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

// Names the layout in the readers' calls; loading goes through LEVEL_FAILED_SCENE_LAYOUT instead.
constexpr std::string_view FILE_NAME = "scenes/level_failed.json";

}  // namespace

void BuildLevelFailedScene(engine::Scene& scene, engine::di::SceneContext&) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(LEVEL_FAILED_SCENE_LAYOUT);

    engine::ui::Canvas& canvas = CreateBlockingOverlay(scene, "LevelFailedCanvas", json, FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();

    CreateUiText("TitleText", root, UiElementLayout::ReadMember(json, "titleText", FILE_NAME)).setRaycastTarget(false);

    const nlohmann::json& restart = LayoutMember(json, "restartButton");
    engine::ui::Image& image = CreateUiImage(std::string(LevelFailedSceneObjects::RESTART_BUTTON), root,
                                             UiElementLayout::ReadMember(restart, "button", FILE_NAME));
    // The label covers part of the button image, so it is taken out of hit testing to let taps
    // reach the button.
    CreateUiText("RestartLabel", image.transform(), UiElementLayout::ReadMember(restart, "label", FILE_NAME))
        .setRaycastTarget(false);
    // The Button has to be added first, because RestartButton takes it as a constructor argument.
    auto& button = image.gameObject().AddComponent<engine::ui::Button>();
    image.gameObject().AddComponent<RestartButton>(button);
}

}  // namespace clackway
