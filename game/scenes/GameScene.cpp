/*
 * Assembles the playing scene in code from a JSON layout and the template settings: cameras, path
 * line, player, stage, heads-up display and run loop. The building helpers create the objects and
 * return plain pointers to the components that others need; the scene owns those components.
 * BuildGameScene wires these pointers into the run loop and the installers, which it adds to the
 * scene context at the end, once the objects they refer to exist. The order of creation and of the
 * installers matters. A missing or wrongly typed layout section raises a ContentError and stops
 * the build.
 */
#include "game/scenes/GameScene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/SceneContext.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameSceneInstaller.h"
#include "game/flow/GameSceneLoop.h"
#include "game/flow/HapticToggleButton.h"
#include "game/flow/Header.h"
#include "game/flow/HeaderButtonGroup.h"
#include "game/flow/LevelGroup.h"
#include "game/flow/LevelNumber.h"
#include "game/flow/SkinButton.h"
#include "game/flow/TapToDefeat.h"
#include "game/flow/TutorialGroup.h"
#include "game/levels/Accountant.h"
#include "game/levels/Background.h"
#include "game/levels/CoinGroup.h"
#include "game/levels/CoinPrefabs.h"
#include "game/levels/CoinTemplateSettings.h"
#include "game/levels/EffectCoinInstaller.h"
#include "game/levels/Environments.h"
#include "game/levels/Evaluator.h"
#include "game/levels/GoalTemplate.h"
#include "game/levels/IPathLine.h"
#include "game/levels/KeyGroup.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelThemeInstaller.h"
#include "game/levels/StagePickupFactory.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoSkinInstaller.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/EffectCamera.h"
#include "game/player/GameCamera.h"
#include "game/player/Line3D.h"
#include "game/player/ObservableCanvasInput.h"
#include "game/player/PlayerDomino.h"
#include "game/player/PlayerFacade.h"
#include "game/player/PlayerInstaller.h"
#include "game/player/PlayerPrefab.h"
#include "game/player/PlayerSettingsInstaller.h"
#include "game/player/PlayerTemplateSettings.h"
#include "game/player/TargetFollower.h"
#include "game/progression/NewSkinInstaller.h"
#include "game/scenes/TutorialHandMotion.h"
#include "game/scenes/UiElementLayout.h"

namespace clackway {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::resources::RequireField;

// The path line as the stage builder sees it.
class PathLine final : public IPathLine {
public:
    explicit PathLine(Line3D& line) : _line(line) {}
    void AddPoints(std::span<const glm::vec3> points) override { _line.AddPoints(points); }
    void setColor(const engine::Color& color) override { _line.setColor(color); }

private:
    // Not owned. The line is a component on the same object as the holder of this adapter, so the
    // two share a lifetime.
    Line3D& _line;
};

// Owns the path line's adapter for the scene's lifetime.
class PathLineHolder final : public engine::Component {
public:
    explicit PathLineHolder(Line3D& line) : _adapter(line) {}
    // Environments is given the address of this adapter, so the holder has to stay on its object
    // for as long as the stage may draw its path.
    IPathLine& adapter() { return _adapter; }

private:
    PathLine _adapter;
};

// The object member `name`, by reference; ContentError naming the file and field when it is absent or no object.
const nlohmann::json& Member(const nlohmann::json& json, std::string_view name, const std::string& file,
                             std::string_view where = {}) {
    // The full path for error messages: "cannon" inside "effectCamera" becomes
    // "effectCamera.cannon", while a top-level name stands alone.
    const std::string field = where.empty() ? std::string(name) : std::string(where) + "." + std::string(name);
    // Checked before the lookup, so that a parent of the wrong type is reported as such and not as
    // a missing field.
    if (!json.is_object()) throw engine::resources::ContentError(file, std::string(where), "must be an object");
    const auto it = json.find(name);
    if (it == json.end()) throw engine::resources::ContentError(file, field, "missing");
    if (!it->is_object()) throw engine::resources::ContentError(file, field, "must be an object");
    // The reference points into the caller's document and is valid no longer than that document
    // is.
    return *it;
}

// Warms the physics up once the stage and the pools stand, so the first frame of play pays for nothing new.
class PhysicsPrewarm final : public engine::Component, public engine::di::IInitializable {
public:
    void Initialize() override {
        // With no current physics system there is nothing to warm up, and the step is skipped.
        if (engine::physics::PhysicsSystem* physics = engine::physics::PhysicsSystem::Current()) physics->Prewarm();
    }
};

// Reads a JSON list of numbers as x, y, z. The length is checked before indexing: two or four
// numbers give a ContentError naming the field, for example "camera.localPosition".
glm::vec3 Vec3(const nlohmann::json& json, std::string_view name, const std::string& file, std::string_view where) {
    const auto v = RequireField<std::vector<float>>(json, name, file, where);
    if (v.size() != 3)
        throw engine::resources::ContentError(file, std::string(where) + "." + std::string(name), "needs 3 numbers");
    return {v[0], v[1], v[2]};
}

// Pointers into the scene, filled together by BuildCameraRig. The binding lambda in BuildGameScene
// dereferences all three unchecked, so a new member must be set there too.
struct Cameras {
    GameCamera* gameCamera = nullptr;
    engine::Camera* camera = nullptr;
    EffectCamera* effectCamera = nullptr;
};

// Builds a small tree: the rig holds the main camera, which carries the backdrop and the effect
// camera, and the effect camera carries the cannon. Following is the rig's matter, while the
// layout's offset and pitch sit on the child, so moving the rig takes the whole view along without
// disturbing them.
Cameras BuildCameraRig(engine::Scene& scene, const nlohmann::json& layout, const std::string& file) {
    const nlohmann::json& cam = Member(layout, "camera", file);
    GameObject& rig = scene.CreateGameObject("CameraRig");
    GameObject& cameraObject = GameObject::Create("MainCamera", &rig.transform());
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setFieldOfView(RequireField<float>(cam, "fieldOfView", file, "camera"));
    camera.setFarClipPlane(RequireField<float>(cam, "farClipPlane", file, "camera"));
    cameraObject.transform().setLocalPosition(Vec3(cam, "localPosition", file, "camera"));
    // Tilts the camera about its x axis alone; turn and roll stay zero.
    cameraObject.transform().setLocalRotation(
        engine::math::Euler(RequireField<float>(cam, "pitch", file, "camera"), 0, 0));

    auto& follower = rig.AddComponent<TargetFollower>();
    follower.setFollowYDuration(
        RequireField<float>(Member(layout, "targetFollower", file), "followYDuration", file, "targetFollower"));
    // GameCamera takes the follower and the camera in its constructor, so both have to be added
    // before it.
    auto& gameCamera = rig.AddComponent<GameCamera>(follower, camera);

    // The theme's backdrop fills the view just before the far plane.
    GameObject& backgroundObject = GameObject::Create("Background", &cameraObject.transform());
    // One unit wide and high, so a scale on the object equals its size; the 0.001 depth makes it
    // practically a flat sheet. No scale is set here.
    backgroundObject.AddComponent<engine::MeshFilter>(engine::Mesh::Box(glm::vec3(1.0f, 1.0f, 0.001f), "Plane"));
    auto& backgroundRenderer = backgroundObject.AddComponent<engine::MeshRenderer>();
    // The backdrop stands for the far distance and must not throw a shadow onto the stage.
    backgroundRenderer.setCastShadows(false);
    backgroundObject.AddComponent<Background>().setRenderer(&backgroundRenderer);

    const nlohmann::json& effect = Member(layout, "effectCamera", file);
    const nlohmann::json& cannonJson = Member(effect, "cannon", file, "effectCamera");
    GameObject& effectObject = GameObject::Create("EffectCamera", &cameraObject.transform());
    effectObject.transform().setLocalPosition(Vec3(effect, "localPosition", file, "effectCamera"));
    GameObject& cannonObject = GameObject::Create("Cannon", &effectObject.transform());
    auto& cannon = cannonObject.AddComponent<engine::anim::ParticleSystem>();
    // Held back in two ways: it does not play on waking, and its object is switched off below once
    // the settings are in. Both matter to code that wants to fire it.
    cannon.setPlayOnAwake(false);
    cannon.setDuration(RequireField<float>(cannonJson, "duration", file, "effectCamera.cannon"));
    cannon.setStartLifetime(RequireField<float>(cannonJson, "lifetime", file, "effectCamera.cannon"));
    cannon.setStartSpeed(RequireField<float>(cannonJson, "speed", file, "effectCamera.cannon"));
    cannon.setStartSize(RequireField<float>(cannonJson, "size", file, "effectCamera.cannon"));
    cannonObject.SetActive(false);
    // The effect camera receives the cannon by reference, which is why the child is built before
    // this component is added to its parent.
    auto& effectCamera = effectObject.AddComponent<EffectCamera>(cannon);
    return {&gameCamera, &camera, &effectCamera};
}

// The parts of the overlay the run loop and the installer reach.
struct Hud {
    ObservableCanvasInput* input = nullptr;
    LevelGroup* levelGroup = nullptr;
    TutorialGroup* tutorialGroup = nullptr;
    TapToDefeat* tapToDefeat = nullptr;
};

// Creates the overlay under one canvas, with placement read from the layout by member name. Order
// among siblings counts: the steering surface is created first so that the controls made after it
// lie on top. Components that need references get them once their children exist, and just the
// four parts needed outside are returned.
Hud BuildHud(engine::Scene& scene, const nlohmann::json& layout, const std::string& file) {
    const auto read = [&](std::string_view name) { return UiElementLayout::ReadMember(layout, name, file); };
    engine::ui::Canvas& canvas = CreateOverlayCanvas(scene, "HudCanvas", Member(layout, "canvas", file), file);
    Transform& root = canvas.transform();
    Hud hud;

    // The steering input takes drags anywhere under the HUD's own controls.
    engine::ui::Image& inputImage = CreateUiImage(std::string(GameSceneObjects::INPUT), root, UiElementLayout{});
    // Stretched over the whole canvas, so a drag can begin anywhere that no control above it
    // claims.
    inputImage.rectTransform().Stretch();
    // The image is invisible but has to exist, as it is the surface that receives the touches.
    inputImage.setColor(engine::Color::Clear());
    hud.input = &inputImage.gameObject().AddComponent<ObservableCanvasInput>();

    // Header, coins and keys hang under this group and can be shown or hidden as one. The tutorial
    // and the tap area sit directly under the canvas root, so they do not depend on it.
    GameObject& levelGroupObject = CreateUiObject("LevelGroup", root, UiElementLayout{});
    engine::ui::RectTransform::On(levelGroupObject).Stretch();
    hud.levelGroup = &levelGroupObject.AddComponent<LevelGroup>();
    Transform& group = levelGroupObject.transform();

    GameObject& headerObject = CreateUiObject("Header", group, read("header"));
    headerObject.AddComponent<Header>();
    Transform& header = headerObject.transform();
    engine::ui::Text& levelText = CreateUiText("LevelNumber", header, read("levelNumber"));
    levelText.gameObject().AddComponent<LevelNumber>().setText(levelText);

    engine::ui::Image& skinImage =
        CreateUiImage(std::string(GameSceneObjects::SKIN_BUTTON), header, read("skinButton"));
    auto& skinButtonControl = skinImage.gameObject().AddComponent<engine::ui::Button>();
    // A child of the skin button's image, so it moves and hides together with the button.
    engine::ui::Image& mark = CreateUiImage("ExclamationMark", skinImage.transform(), read("exclamationMark"));
    auto& skinButton = skinImage.gameObject().AddComponent<SkinButton>();
    skinButton.setButton(skinButtonControl);
    skinButton.setExclamationMark(mark);

    GameObject& buttonsObject = CreateUiObject("HeaderButtonGroup", header, read("hapticButtons"));
    buttonsObject.AddComponent<HeaderButtonGroup>();
    // On and off are two separate buttons, both handed to the toggle. Their places come from
    // separate layout entries.
    engine::ui::Image& onImage = CreateUiImage("HapticOn", buttonsObject.transform(), read("hapticOn"));
    engine::ui::Image& offImage = CreateUiImage("HapticOff", buttonsObject.transform(), read("hapticOff"));
    auto& haptic = buttonsObject.AddComponent<HapticToggleButton>();
    haptic.setOnButton(onImage.gameObject().AddComponent<engine::ui::Button>());
    haptic.setOffButton(offImage.gameObject().AddComponent<engine::ui::Button>());
    // The initial state is a layout field, and a layout without it does not load.
    haptic.setStartsOn(RequireField<bool>(layout, "hapticStartsOn", file));

    GameObject& coinObject = CreateUiObject("CoinGroup", group, read("coinGroup"));
    CreateUiImage("CoinIcon", coinObject.transform(), read("coinIcon"));
    engine::ui::Text& counter = CreateUiText("CoinCounter", coinObject.transform(), read("coinCounter"));
    auto& coinGroup = coinObject.AddComponent<CoinGroup>();
    CoinGroup::References coinRefs;
    coinRefs.counter = &counter;
    // The destination is the rectangle of the whole group, not of the icon, so moving the group in
    // the layout moves the point the coins fly to.
    coinRefs.destination = &engine::ui::RectTransform::On(coinObject);
    coinGroup.SetReferences(coinRefs);
    // Flight time and easing come from the coin template rather than the HUD layout, the same
    // settings that BuildGameScene uses for the coin prefabs.
    const CoinTemplateSettings& coins = CoinTemplateSettings::Load(engine::resources::Resources::Instance());
    coinGroup.setDuration(coins.flightSeconds);
    coinGroup.setEaseType(coins.flightEase);

    GameObject& keyObject = CreateUiObject("KeyGroup", group, read("keyGroup"));
    // Two numbers, width and height, shared by the three slots.
    const auto slotSize = RequireField<std::vector<float>>(layout, "keySlotSize", file);
    const float spacing = RequireField<float>(layout, "keySlotSpacing", file);
    std::vector<engine::ui::Button*> slots;
    for (int i = 0; i < 3; ++i) {
        UiElementLayout slot = read("keySlot");
        // Centres the row on the group: with a spacing of 50 the slots sit at -50, 0 and 50.
        // Position and size replace whatever the "keySlot" entry says, while its other fields
        // apply to each slot.
        slot.position = {(static_cast<float>(i) - 1.0f) * spacing, 0.0f};
        slot.size = {slotSize.at(0), slotSize.at(1)};
        engine::ui::Image& image = CreateUiImage("KeySlot_" + std::to_string(i), keyObject.transform(), slot);
        slots.push_back(&image.gameObject().AddComponent<engine::ui::Button>());
    }
    // The slots are passed from left to right, and the list is moved, so `slots` is not to be used
    // afterwards.
    keyObject.AddComponent<KeyGroup>().SetSlots(std::move(slots));

    GameObject& tutorialObject = CreateUiObject("TutorialGroup", root, read("tutorial"));
    engine::ui::Image& hand = CreateUiImage("TutorialHand", tutorialObject.transform(), read("tutorialHand"));
    // Lets touches pass through the hand to the steering surface below; otherwise the moving
    // picture could swallow the very drag it demonstrates.
    hand.setRaycastTarget(false);
    hand.gameObject().AddComponent<TutorialHandMotion>(
        TutorialHandMotion::Read(Member(layout, "tutorialHandMotion", file), file));
    CreateUiText("TutorialText", tutorialObject.transform(), read("tutorialText"));
    hud.tutorialGroup = &tutorialObject.AddComponent<TutorialGroup>();

    GameObject& tapObject = CreateUiObject(std::string(GameSceneObjects::TAP_TO_DEFEAT), root, read("tapToDefeat"));
    // The touch area reads the same layout entry as its parent, so an edit to "tapToDefeat"
    // affects both.
    engine::ui::Image& area =
        CreateUiImage(std::string(GameSceneObjects::TAP_TO_DEFEAT_AREA), tapObject.transform(), read("tapToDefeat"));
    // Fully transparent like the steering surface: it is there to be tapped, not seen.
    area.setColor(engine::Color::Clear());
    engine::ui::Text& tapText = CreateUiText("TapToDefeatText", tapObject.transform(), read("tapToDefeatText"));
    hud.tapToDefeat = &tapObject.AddComponent<TapToDefeat>();
    hud.tapToDefeat->setText(tapText);
    hud.tapToDefeat->setGraphic(area);
    return hud;
}

}  // namespace

// Fills an empty scene and registers its installers with the context. Objects come first and
// installers last, since the installers keep pointers to the objects.
void BuildGameScene(engine::Scene& scene, engine::di::SceneContext& context) {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    // The resolved path serves the error messages, so that they name the actual file; the content
    // is loaded through the resource name.
    const std::string file = resources.Resolve(GAME_SCENE_LAYOUT).string();
    const nlohmann::json& layout = resources.LoadJson(GAME_SCENE_LAYOUT);
    const DominoTemplateSettings& dominoShape = DominoTemplateSettings::Load(resources);
    const CoinTemplateSettings& coins = CoinTemplateSettings::Load(resources);
    const PlayerTemplateSettings& playerLayout = PlayerTemplateSettings::Load(resources);
    const GoalTemplate& goal = GoalTemplate::Load(resources);

    // Separate parents keep the stage, the pooled pieces and the player apart in the scene tree.
    // Those for dominoes, scaffolds and effect coins go to the installers that take the matching
    // templates.
    GameObject& stageParent = scene.CreateGameObject("Stage");
    GameObject& dominoParent = scene.CreateGameObject("Dominoes");
    GameObject& scaffoldParent = scene.CreateGameObject("Scaffolds");
    GameObject& playerParent = scene.CreateGameObject("PlayerParent");
    GameObject& effectCoinParent = scene.CreateGameObject("EffectCoins");

    const Cameras cameras = BuildCameraRig(scene, layout, file);

    GameObject& lineObject = scene.CreateGameObject("PathLine");
    auto& line = lineObject.AddComponent<Line3D>();
    const nlohmann::json& lineJson = Member(layout, "line", file);
    line.setWidth(RequireField<float>(lineJson, "width", file, "line"));
    line.setTextureScale(RequireField<float>(lineJson, "textureScale", file, "line"));
    auto& lineHolder = lineObject.AddComponent<PathLineHolder>(line);

    // Builds the player at the origin under its own parent. Its parts go two ways: the domino to
    // PlayerInstaller and the facade to GameSceneInstaller.
    const PlayerPrefab::Parts player =
        PlayerPrefab::Build(playerLayout, glm::vec3(0.0f), 0.0f, &playerParent.transform());

    // One template serves both the stage and the domino pool, so the pieces have the same shape in
    // both.
    const engine::Prefab dominoTemplate = DominoPrefabs::Piece(dominoShape);
    GameObject& environmentObject = scene.CreateGameObject("Environments");
    auto& environments = environmentObject.AddComponent<Environments>();
    // Stage pieces go under stageParent and the path is drawn through the adapter, so the stage
    // builder does not need to know Line3D.
    environments.Setup(stageParent.transform(), &lineHolder.adapter(), dominoTemplate);

    // After the stage in the scene's order, so its Initialize finds the stage built.
    scene.CreateGameObject("PhysicsPrewarm").AddComponent<PhysicsPrewarm>();
    auto& evaluator = scene.CreateGameObject("Evaluator").AddComponent<Evaluator>();
    auto& accountant = scene.CreateGameObject("Accountant").AddComponent<Accountant>();

    const Hud hud = BuildHud(scene, layout, file);

    GameObject& loopObject = scene.CreateGameObject(std::string(GameSceneObjects::SCENE_LOOP));
    auto& loop = loopObject.AddComponent<GameSceneLoop>();
    GameSceneLoop::References loopRefs;
    // The loop gets plain pointers to components of this same scene. They are set here, before the
    // scene runs, and the loop's own object is created after the ones it points to.
    loopRefs.gameCamera = cameras.gameCamera;
    loopRefs.levelGroup = hud.levelGroup;
    loopRefs.tutorialGroup = hud.tutorialGroup;
    loopRefs.tapToDefeat = hud.tapToDefeat;
    loopRefs.accountant = &accountant;
    loop.SetReferences(loopRefs);

    // The installers, in the order the level's bindings build on each other.
    GameObject& installers = scene.CreateGameObject("Installers");
    context.AddInstaller(LevelInstaller::Load(resources));
    context.AddInstaller(installers.AddComponent<LevelThemeInstaller>());
    // Installers come in two kinds of ownership: those made with make_unique are handed over to
    // the context, while those added to the "Installers" object are components and belong to the
    // scene.
    context.AddInstaller(std::make_unique<DominoSkinInstaller>());
    context.AddInstaller(installers.AddComponent<PlayerSettingsInstaller>());
    context.AddInstaller(std::make_unique<NewSkinInstaller>());
    // The scaffold prefab comes from the same shape settings as the pieces, which also give the
    // number of dominoes the pool starts with.
    context.AddInstaller(
        installers.AddComponent<DominoInstaller>(&dominoParent.transform(), dominoTemplate, &scaffoldParent.transform(),
                                                 DominoPrefabs::Scaffold(dominoShape), dominoShape.initialPoolSize));
    context.AddInstaller(installers.AddComponent<PlayerInstaller>(player.playerDomino));
    context.AddInstaller(installers.AddComponent<EffectCoinInstaller>(
        &effectCoinParent.transform(), CoinPrefabs::EffectCoin(coins), coins.effectCoinPoolSize));
    const Cameras cams = cameras;
    // The lambda may run after this function has returned, so it captures copies. Environments
    // goes in as a pointer because capturing the reference by value would copy the component
    // itself.
    Environments* environmentsPtr = &environments;
    const engine::Prefab keyTemplate = CoinPrefabs::Key(coins);
    context.AddInstaller([cams, environmentsPtr, keyTemplate](engine::di::Container& c) {
        // These bindings expose objects the scene already owns; the container does not create
        // them.
        c.BindInstance(*cams.gameCamera);
        c.BindInstance(*cams.camera);
        c.BindInstance(*cams.effectCamera);
        c.BindInstance(*environmentsPtr);
        // The coin factory is looked up inside the method, when the pickup factory is made, not
        // when the binding is written. That matters because the installer carrying the coin
        // template is added further down.
        c.Bind<IStagePickupFactory>()
            .FromMethod([keyTemplate](engine::di::Container& owner) {
                return std::make_unique<StagePickupFactory>(owner, owner.TryResolve<Coin::Factory>(), keyTemplate);
            })
            .AsCached();
    });
    // Added last, as it ties together parts from the other sections: HUD input, player, evaluator
    // and the coin and goal templates. Its references must be set before the context runs it.
    auto& sceneInstaller = installers.AddComponent<GameSceneInstaller>();
    GameSceneInstaller::References refs;
    refs.input = hud.input;
    refs.player = player.facade;
    refs.coinTemplate = CoinPrefabs::Coin(coins);
    refs.goalTemplate = goal.MakePrefab();
    refs.evaluator = &evaluator;
    // The references are moved into the installer; `refs` must not be read after this.
    sceneInstaller.SetReferences(std::move(refs));
    context.AddInstaller(sceneInstaller);
}

}  // namespace clackway
