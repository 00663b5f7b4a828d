/*
 * Builds the two start-up scenes in code. For the loading scene one JSON file is used twice:
 * parsed into checked tuning for the controller, and as raw layout for the images on the splash
 * canvas. The images are gathered in a View, which goes to the controller together with the
 * tuning, the scene loader and two service checks. The initialisation scene is a single object
 * with its controller.
 */
#include "game/scenes/StartUpScenes.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/InitializeSceneController.h"
#include "game/flow/LoadingSceneController.h"
#include "game/scenes/UiElementLayout.h"
#include "platform/AdsKit.h"
#include "platform/PublisherKit.h"

namespace clackway {

namespace {

// The splash as authored in content/scenes/loading.json.
struct LoadingTuning {
    LoadingSceneBase::Variables variables;
};

// Turns the JSON into the controller's variables. The next scene, the timeout and the splash
// colour have to be given; a missing fadeTime becomes 0.5.
LoadingTuning ReadLoadingTuning(const nlohmann::json& json, const std::string& file) {
    using engine::resources::OptionalField;
    using engine::resources::RequireField;
    LoadingTuning tuning;
    tuning.variables.nextSceneName = RequireField<std::string>(json, "nextSceneName", file);
    tuning.variables.timeout = RequireField<float>(json, "timeout", file);
    tuning.variables.fadeTime = OptionalField<float>(json, "fadeTime", file, 0.5f);
    const std::string color = RequireField<std::string>(json, "splashColor", file);
    // The match is exact, so "white" in lower case is an error and not a silent default.
    if (color == "White")
        tuning.variables.splashColor = SplashColor::White;
    else if (color == "Black")
        tuning.variables.splashColor = SplashColor::Black;
    else
        throw engine::resources::ContentError(file, "splashColor", "must be \"White\" or \"Black\"");
    return tuning;
}

}  // namespace

void BuildLoadingScene(engine::Scene& scene, engine::di::SceneContext& context) {
    const LoadingTuning& tuning = engine::resources::Resources::Instance().Load<LoadingTuning>(
        LOADING_SCENE_CONTENT,
        [](const nlohmann::json& json, const std::string& file) { return ReadLoadingTuning(json, file); });

    const nlohmann::json& layout = engine::resources::Resources::Instance().LoadJson(LOADING_SCENE_CONTENT);
    // The resolved file name is handed to the layout readers below, as it is to ReadLoadingTuning,
    // to go with what they read.
    const std::string file = engine::resources::Resources::Instance().Resolve(LOADING_SCENE_CONTENT).string();
    engine::ui::Canvas& canvas = CreateOverlayCanvas(scene, "SplashCanvas", LayoutMember(layout, "canvas"), file);
    engine::Transform& root = canvas.transform();
    LoadingSceneBase::View view;
    // The background has no entry in the JSON: it gets a default layout and is then stretched.
    view.backgroundImage = &CreateUiImage("Background", root, UiElementLayout{});
    engine::ui::RectTransform::On(view.backgroundImage->gameObject()).Stretch();
    view.logoImage = &CreateUiImage("Logo", root, UiElementLayout::ReadMember(layout, "logo", file));
    view.loadingImage = &CreateUiImage("Loading", root, UiElementLayout::ReadMember(layout, "loading", file));
    // The same object as loadingImage, so switching it off also hides that image.
    view.loading = &view.loadingImage->gameObject();
    view.coverImage = &CreateUiImage("Cover", root, UiElementLayout::ReadMember(layout, "cover", file));
    // Stretched after its layout has been applied, so the stretch has the last word over the
    // placement read from the JSON.
    engine::ui::RectTransform::On(view.coverImage->gameObject()).Stretch();
    // The cover starts hidden; the controller can reach it through the view.
    view.coverImage->gameObject().SetActive(false);

    engine::GameObject& controllerObject = scene.CreateGameObject("LoadingSceneController");
    auto& controller = controllerObject.AddComponent<LoadingSceneController>();
    // The view has to be complete by now, since this call hands it over. The scene loader comes
    // from the container, so it must be bound before this scene is built.
    controller.Setup(tuning.variables, view, &context.container().Resolve<engine::di::SceneLoading>());
    // The checks ask the services each time they are called, so they give the state at that moment
    // and not the one at building time. Both have the same signature, so swapping them would still
    // compile: mediation first, publisher second.
    controller.SetServiceChecks([] { return platform::AdsKit::Instance().isMediationInitialized(); },
                                [] { return platform::PublisherKit::Instance().isInitialized(); });
}

// The context is unnamed because this scene resolves nothing and reads no content.
void BuildInitializeScene(engine::Scene& scene, engine::di::SceneContext&) {
    scene.CreateGameObject("InitializeSceneController").AddComponent<InitializeSceneController>();
}

}  // namespace clackway
