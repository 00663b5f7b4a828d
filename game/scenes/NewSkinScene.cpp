/*
 * Lays out the screen that offers a new skin: a blocking canvas with the advert button and the
 * decline text, and a separate 3D stand with its own camera. The stand is an empty parent that
 * turns; the installer receives it together with the skin models, which are loaded here by path.
 * The installer is registered with the container, while the scene loop is wired directly to the
 * two controls the player can use. Stand and camera have to share one layer, or the model would
 * not be seen.
 */
#include "game/scenes/NewSkinScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/ContentJson.h"
#include "game/levels/Layer.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/new_skin/NewSkinSceneInstaller.h"
#include "game/progression/new_skin/NewSkinSceneLoop.h"
#include "game/scenes/SkinTurntable.h"
#include "game/scenes/UiElementLayout.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

using engine::resources::OptionalField;

constexpr std::string_view FILE_NAME = "scenes/new_skin.json";

// Places the image first, since the advert button and its label are added to the image's object.
RewardBasedVideoAdButton& CreateAdButton(engine::Transform& canvas, const nlohmann::json& json) {
    engine::ui::Image& image = CreateUiImage(std::string(NewSkinSceneObjects::AD_BUTTON), canvas,
                                             UiElementLayout::ReadMember(json, "button", FILE_NAME));
    return AddRewardedAdButton(image.gameObject(), "AdLabel", json, FILE_NAME);
}

}  // namespace

void BuildNewSkinScene(engine::Scene& scene, engine::di::SceneContext& context) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(NEW_SKIN_SCENE_LAYOUT);

    engine::ui::Canvas& canvas = CreateBlockingOverlay(scene, "NewSkinCanvas", json, FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();

    CreateUiText("TitleText", root, UiElementLayout::ReadMember(json, "titleText", FILE_NAME)).setRaycastTarget(false);
    RewardBasedVideoAdButton& adButton = CreateAdButton(root, LayoutMember(json, "adButton"));
    engine::ui::Text& noThanks = CreateUiText(std::string(NewSkinSceneObjects::NO_THANKS_TEXT), root,
                                              UiElementLayout::ReadMember(json, "noThanksText", FILE_NAME));
    // The decline text has no Button; this trigger is what turns it into a tap target, so its
    // raycast setting is left as created.
    auto& noThanksTrigger = noThanks.gameObject().AddComponent<engine::ui::ObservableEventTrigger>();

    const nlohmann::json& parentJson = LayoutMember(json, "skinParent");
    engine::GameObject& skinParent = scene.CreateGameObject(std::string(NewSkinSceneObjects::SKIN_PARENT));
    // Position and angles of the stand are optional, and an absent one leaves the new object's
    // transform as it is. The turning speed further down is required.
    if (const auto p = parentJson.find("position"); p != parentJson.end())
        skinParent.transform().setLocalPosition(ContentJson::ToVec3(*p, std::string(FILE_NAME), "skinParent.position"));
    if (const auto e = parentJson.find("eulerAngles"); e != parentJson.end())
        skinParent.transform().setLocalEulerAngles(
            ContentJson::ToVec3(*e, std::string(FILE_NAME), "skinParent.eulerAngles"));

    // The model turns on a stand far from the stage, seen by a camera of its own drawn over the game's.
    skinParent.AddComponent<SkinTurntable>(
        engine::resources::RequireField<float>(parentJson, "turnDegreesPerSecond", FILE_NAME, "skinParent"), Layer::UI);
    const nlohmann::json& cameraJson = LayoutMember(json, "skinCamera");
    engine::GameObject& cameraObject = scene.CreateGameObject("SkinCamera");
    // Unlike the stand's, the camera's position and angles are required: at() throws when the key
    // is absent. A camera left at a default place could miss the model altogether.
    cameraObject.transform().setLocalPosition(
        ContentJson::ToVec3(cameraJson.at("position"), std::string(FILE_NAME), "skinCamera.position"));
    cameraObject.transform().setLocalEulerAngles(
        ContentJson::ToVec3(cameraJson.at("eulerAngles"), std::string(FILE_NAME), "skinCamera.eulerAngles"));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setFieldOfView(engine::resources::RequireField<float>(cameraJson, "fieldOfView", FILE_NAME, "skinCamera"));
    // The depth decides the drawing order among cameras, so the layout must give a value above
    // that of the game's cameras for the model to appear over them.
    camera.setDepth(engine::resources::RequireField<float>(cameraJson, "depth", FILE_NAME, "skinCamera"));
    camera.setClearFlags(engine::Camera::ClearFlags::SolidColor);
    camera.setBackgroundColor(
        ContentJson::ToColor(cameraJson.at("background"), std::string(FILE_NAME), "skinCamera.background"));
    // Limits this camera to the layer handed to the turntable above. Changing one without the
    // other would empty the picture, and a wider mask would let it draw objects of the game as
    // well.
    camera.setCullingMask(Layer::UI.mask());

    DominoSkinModels& models = DominoSkinModels::Instance();
    // The default model is loaded on every build and its path is required, even when an override
    // is given.
    const auto defaultPath = engine::resources::RequireField<std::string>(json, "defaultSkinModel", FILE_NAME);
    // An absent or empty path means no override and is passed on as a null pointer. For example, a
    // layout with only "defaultSkinModel" loads one model, while one that also names
    // "overrideSkinModel" loads two and passes the address of the second.
    const auto overridePath = OptionalField<std::string>(json, "overrideSkinModel", FILE_NAME, std::string());
    auto& installer = scene.CreateGameObject("NewSkinSceneInstaller").AddComponent<NewSkinSceneInstaller>();
    installer.Setup(models.Load(defaultPath), skinParent.transform(),
                    overridePath.empty() ? nullptr : &models.Load(overridePath));
    // Registered only after Setup, so the installer already holds its models and parent when the
    // container comes to run it.
    context.AddInstaller(installer);

    auto& loop = scene.CreateGameObject(std::string(NewSkinSceneObjects::SCENE_LOOP)).AddComponent<NewSkinSceneLoop>();
    // Without a delay in the layout the value is 0 seconds. The loop gets the trigger rather than
    // the text component.
    loop.Setup({.adButton = &adButton,
                .noThanksText = &noThanksTrigger,
                .noThanksDelaySec = OptionalField<float>(json, "noThanksDelaySec", FILE_NAME, 0.0f)});
}

}  // namespace clackway
