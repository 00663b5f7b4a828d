/*
 * Builds the continue offer from its JSON layout: a blocking canvas, a title, the rewarded-advert
 * button with its ring, and a decline text. The ContinueSceneLoop is created last because it takes
 * both controls as constructor arguments.
 */
#include "game/scenes/ContinueScene.h"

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
#include "game/progression/continue/ContinueButton.h"
#include "game/progression/continue/ContinueSceneLoop.h"
#include "game/scenes/UiElementLayout.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

constexpr std::string_view FILE_NAME = "scenes/continue.json";

// Here json is the "continueButton" section, so "button" and "frameMask" are looked up inside it,
// not at the top of the file.
ContinueButton& CreateContinueButton(engine::Transform& canvas, const nlohmann::json& json) {
    engine::ui::Image& image = CreateUiImage(std::string(ContinueSceneObjects::CONTINUE_BUTTON), canvas,
                                             UiElementLayout::ReadMember(json, "button", FILE_NAME));
    engine::GameObject& object = image.gameObject();
    engine::ui::Image& ring = CreateUiImage(std::string(ContinueSceneObjects::FRAME_MASK), object.transform(),
                                            UiElementLayout::ReadMember(json, "frameMask", FILE_NAME));
    ring.setType(engine::ui::Image::Type::Filled);
    // The ring is a child lying over the button, so it is kept out of pointer hits and presses
    // reach the button itself.
    ring.setRaycastTarget(false);
    // Has to exist before the ContinueButton, which is built around it and the ring.
    RewardBasedVideoAdButton& adButton = AddRewardedAdButton(object, "ContinueLabel", json, FILE_NAME);
    return object.AddComponent<ContinueButton>(adButton, ring);
}

}  // namespace

void BuildContinueScene(engine::Scene& scene, engine::di::SceneContext&) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(CONTINUE_SCENE_LAYOUT);

    engine::ui::Canvas& canvas = CreateBlockingOverlay(scene, "ContinueCanvas", json, FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();

    CreateUiText("TitleText", root, UiElementLayout::ReadMember(json, "titleText", FILE_NAME)).setRaycastTarget(false);
    ContinueButton& continueButton = CreateContinueButton(root, LayoutMember(json, "continueButton"));
    engine::ui::Text& noThanksText = CreateUiText(std::string(ContinueSceneObjects::NO_THANKS_TEXT), root,
                                                  UiElementLayout::ReadMember(json, "noThanksText", FILE_NAME));
    // The text itself is what gets tapped, so unlike the title it must not have its raycast target
    // switched off.
    auto& noThanks = noThanksText.gameObject().AddComponent<engine::ui::Button>();

    scene.CreateGameObject(std::string(ContinueSceneObjects::SCENE_LOOP))
        .AddComponent<ContinueSceneLoop>(noThanks, continueButton);
}

}  // namespace clackway
