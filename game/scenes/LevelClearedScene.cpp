/*
 * Builds the results screen by creating its objects and components in code and reading their
 * places and tuning from JSON. BuildLevelClearedScene works from the canvas down: texts,
 * skin-point panel, coin group, claim button, then the two particle effects in the world, with
 * helpers for the larger pieces. Each step keeps a reference to what it made, and the scene loop,
 * created last, receives pointers to the pieces it works with in a single Setup call. The order
 * matters wherever a component takes another one as an argument.
 */
#include "game/scenes/LevelClearedScene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Scene.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/Text.h"
#include "game/levels/ContentJson.h"
#include "game/progression/level_cleared/ChargeParticle.h"
#include "game/progression/level_cleared/ClaimButton.h"
#include "game/progression/level_cleared/FallingDominoParticle.h"
#include "game/progression/level_cleared/Gauge.h"
#include "game/progression/level_cleared/LevelClearedSceneLoop.h"
#include "game/progression/level_cleared/SkinPointGroup.h"
#include "game/scenes/GameIcons.h"
#include "game/scenes/UiElementLayout.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

using engine::resources::OptionalField;

// Passed to the field readers along with a field path to name the source of a value. The document
// itself is loaded through LEVEL_CLEARED_SCENE_LAYOUT, which has no extension, so a renamed file
// means changing both.
constexpr std::string_view FILE_NAME = "scenes/level_cleared.json";

// A particle effect in the world, stopped until the sequence plays it.
engine::anim::ParticleSystem& CreateParticles(engine::Scene& scene, std::string name, const nlohmann::json& json) {
    // Copied before the name is moved into the new object, since every field path below still
    // needs it, as in "ChargeParticle.position".
    const std::string where = name;
    engine::GameObject& object = scene.CreateGameObject(std::move(name));
    // Without a position in the layout the object stays where the scene created it.
    if (const auto p = json.find("position"); p != json.end())
        object.transform().setLocalPosition(ContentJson::ToVec3(*p, std::string(FILE_NAME), where + ".position"));
    // Emitting downwards, like pieces raining from above.
    object.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& particles = object.AddComponent<engine::anim::ParticleSystem>();
    particles.setPlayOnAwake(false);
    // A field absent from the layout falls back to the value the fresh component already has, so
    // the particle system's own defaults apply. Only the loop flag differs: it falls back to
    // false, which gives a single run of the effect.
    particles.setDuration(OptionalField<float>(json, "duration", FILE_NAME, particles.duration(), where));
    particles.setLoop(OptionalField<bool>(json, "loop", FILE_NAME, false, where));
    particles.setRateOverTime(OptionalField<float>(json, "rateOverTime", FILE_NAME, particles.rateOverTime(), where));
    particles.setStartLifetime(
        OptionalField<float>(json, "startLifetime", FILE_NAME, particles.startLifetime(), where));
    particles.setStartSpeed(OptionalField<float>(json, "startSpeed", FILE_NAME, particles.startSpeed(), where));
    particles.setStartSize(OptionalField<float>(json, "startSize", FILE_NAME, particles.startSize(), where));
    particles.setGravityModifier(
        OptionalField<float>(json, "gravityModifier", FILE_NAME, particles.gravityModifier(), where));
    particles.setShapeAngle(OptionalField<float>(json, "shapeAngle", FILE_NAME, particles.shapeAngle(), where));
    // The colour is optional too; without it the component's own start colour remains.
    if (const auto c = json.find("color"); c != json.end())
        particles.setStartColor(ContentJson::ToColor(*c, std::string(FILE_NAME), where + ".color"));
    return particles;
}

// Builds the panel as a small tree: the skin image, gauge and percentage text are children of the
// background, and the fill is a child of the gauge back. SkinPointGroup sits on the background's
// object, so moving or hiding that object takes the whole panel along.
SkinPointGroup& CreateSkinPointGroup(engine::Transform& canvas, const nlohmann::json& json) {
    const UiElementLayout panel = UiElementLayout::ReadMember(json, "panel", FILE_NAME);
    engine::ui::Image& background = CreateUiImage("SkinPointGroup", canvas, panel);
    background.setRaycastTarget(false);
    engine::GameObject& object = background.gameObject();

    engine::ui::Image& skinImage =
        CreateUiImage("SkinImage", object.transform(), UiElementLayout::ReadMember(json, "skinImage", FILE_NAME));
    skinImage.setRaycastTarget(false);

    engine::ui::Image& gaugeBack =
        CreateUiImage("Gauge", object.transform(), UiElementLayout::ReadMember(json, "gaugeBack", FILE_NAME));
    gaugeBack.setRaycastTarget(false);
    UiElementLayout fillLayout = UiElementLayout::ReadMember(json, "gaugeFill", FILE_NAME);
    // The fill takes the size of the gauge back, so a size given under "gaugeFill" has no effect.
    // With a back of 400 by 40, the fill is 400 by 40 whatever its own entry says, and the two
    // cannot get out of step when the back is resized.
    fillLayout.size = UiElementLayout::ReadMember(json, "gaugeBack", FILE_NAME).size;
    engine::ui::Image& fill = CreateUiImage("GaugeFill", gaugeBack.gameObject().transform(), fillLayout);
    fill.setType(engine::ui::Image::Type::Filled);
    fill.setRaycastTarget(false);
    // The Gauge lives on the back but works on the fill, which therefore has to exist first.
    auto& gauge = gaugeBack.gameObject().AddComponent<Gauge>(&fill);

    engine::ui::Text& percentageText = CreateUiText("PercentageText", object.transform(),
                                                    UiElementLayout::ReadMember(json, "percentageText", FILE_NAME));
    percentageText.setRaycastTarget(false);

    auto& animator = object.AddComponent<engine::anim::Animator>();
    // Both states are added with a null second argument, so they serve as plain modes. The two
    // transitions mirror each other: setting PropertyCharging to true leads from Idle to Charging,
    // and setting it to false leads back. Removing either one would leave the animator stuck in
    // one of the states.
    animator.AddState("Idle", nullptr);
    animator.AddState("Charging", nullptr);
    animator.AddTransition("Idle", "Charging", SkinPointGroup::PropertyCharging, true);
    animator.AddTransition("Charging", "Idle", SkinPointGroup::PropertyCharging, false);

    auto& group = object.AddComponent<SkinPointGroup>();
    // The group gets raw pointers to pieces below its own object, so none of them may be destroyed
    // while the group still uses them. The skin images are a list, which here holds just one.
    group.Setup(
        {.skinImages = {&skinImage}, .gauge = &gauge, .percentageText = &percentageText, .animator = &animator});
    return group;
}

// Puts the picture, the advert button and the ClaimButton on one object, in that order: the advert
// button is added to the image's object, and Setup needs the finished advert button.
ClaimButton& CreateClaimButton(engine::Transform& canvas, const nlohmann::json& json) {
    engine::ui::Image& image = CreateUiImage(std::string(LevelClearedSceneObjects::CLAIM_BUTTON), canvas,
                                             UiElementLayout::ReadMember(json, "button", FILE_NAME));
    engine::GameObject& object = image.gameObject();

    engine::ui::Image& light =
        CreateUiImage("Light", object.transform(), UiElementLayout::ReadMember(json, "light", FILE_NAME));
    // The light lies inside the button's area and must not catch the taps meant for the button.
    light.setRaycastTarget(false);
    auto& lightAnimator = light.gameObject().AddComponent<engine::anim::Animator>();
    lightAnimator.AddState("Shine", nullptr);
    // Switched off after its state is added, so the shine does not run from the start. ClaimButton
    // gets the animator's address in Setup and can enable it from there.
    lightAnimator.setEnabled(false);

    RewardBasedVideoAdButton& adButton = AddRewardedAdButton(object, "ClaimLabel", json, FILE_NAME);
    auto& claim = object.AddComponent<ClaimButton>();
    claim.Setup(adButton, &lightAnimator);
    return claim;
}

}  // namespace

// The scene has no installer of its own: its components take what they need from the container when injected.
void BuildLevelClearedScene(engine::Scene& scene, engine::di::SceneContext& /*context*/) {
    // A reference into the loaded document, as are the members taken from it below; they are read
    // only during this call, and the values needed later are copied into components.
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(LEVEL_CLEARED_SCENE_LAYOUT);

    scene.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    engine::ui::Canvas& canvas =
        CreateOverlayCanvas(scene, "LevelClearedCanvas", LayoutMember(json, "canvas"), FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();

    engine::ui::Text& levelComplete =
        CreateUiText("LevelCompleteText", root, UiElementLayout::ReadMember(json, "levelCompleteText", FILE_NAME));
    // Plain captions are taken out of hit testing so that they don't intercept taps.
    levelComplete.setRaycastTarget(false);

    SkinPointGroup& skinPointGroup = CreateSkinPointGroup(root, LayoutMember(json, "skinPointGroup"));

    const nlohmann::json& coinJson = LayoutMember(json, "coinGroup");
    // Icon and amount hang under one group object, whose address goes to the scene loop, so both
    // can be shown or hidden together.
    engine::GameObject& coinGroup =
        CreateUiObject("CoinGroup", root, UiElementLayout::ReadMember(coinJson, "group", FILE_NAME));
    CreateUiImage("CoinIcon", coinGroup.transform(), UiElementLayout::ReadMember(coinJson, "coinIcon", FILE_NAME))
        .setRaycastTarget(false);
    engine::ui::Text& collectedCoins =
        CreateUiText("CollectedCoinText", coinGroup.transform(),
                     UiElementLayout::ReadMember(coinJson, "collectedCoinText", FILE_NAME));
    collectedCoins.setRaycastTarget(false);

    ClaimButton& claimButton = CreateClaimButton(root, LayoutMember(json, "claimButton"));

    engine::ui::Text& tapToNext = CreateUiText(std::string(LevelClearedSceneObjects::TAP_TO_NEXT_TEXT), root,
                                               UiElementLayout::ReadMember(json, "tapToNextText", FILE_NAME));
    // This text is itself a tap target, so unlike the other texts here its raycast setting is left
    // alone; turning it off would keep taps from reaching the trigger.
    auto& tapTrigger = tapToNext.gameObject().AddComponent<engine::ui::ObservableEventTrigger>();

    engine::GameObject& fallingObject =
        CreateParticles(scene, "FallingDominoParticle", LayoutMember(json, "fallingDominoParticle")).gameObject();
    // CreateParticles has already put the ParticleSystem on this object, so GetComponent finds it.
    // Adding the wrapper before the particle system would hand it a null pointer.
    auto& falling =
        fallingObject.AddComponent<FallingDominoParticle>(fallingObject.GetComponent<engine::anim::ParticleSystem>());
    falling.setRendererMaterial(std::make_shared<engine::Material>("FallingDominoParticle", "Particles/Unlit"));
    {
        // The same layout member is read a second time: CreateParticles took the emission values
        // from it, and this block takes the look. Absent fields give the DOMINO_TILE sprite,
        // sorting order 0 and no spin.
        const nlohmann::json& look = LayoutMember(json, "fallingDominoParticle");
        const std::string where = "fallingDominoParticle";
        falling.setLook({.sprite = OptionalField<std::string>(look, "sprite", FILE_NAME,
                                                              std::string(GameIcons::DOMINO_TILE), where),
                         .sortingOrder = OptionalField<int>(look, "sortingOrder", FILE_NAME, 0, where),
                         .spinDegreesPerSecond = OptionalField<float>(look, "spin", FILE_NAME, 0.0f, where)});
    }
    engine::GameObject& chargeObject =
        CreateParticles(scene, "ChargeParticle", LayoutMember(json, "chargeParticle")).gameObject();
    auto& charge = chargeObject.AddComponent<ChargeParticle>(chargeObject.GetComponent<engine::anim::ParticleSystem>());

    // Created after everything else because Setup takes the addresses of the finished pieces. The
    // level-complete text and coin group are passed as objects, the others as components, so the
    // loop can switch the first two as a whole.
    auto& loop =
        scene.CreateGameObject(std::string(LevelClearedSceneObjects::SCENE_LOOP)).AddComponent<LevelClearedSceneLoop>();
    loop.Setup({.levelCompleteText = &levelComplete.gameObject(),
                .skinPointGroup = &skinPointGroup,
                .fallingDominoParticle = &falling,
                .chargeParticle = &charge,
                .coinGroup = &coinGroup,
                .collectedCoinText = &collectedCoins,
                .claimButton = &claimButton,
                .tapToNextText = &tapToNext,
                .tapToNextTrigger = &tapTrigger});
}

}  // namespace clackway
