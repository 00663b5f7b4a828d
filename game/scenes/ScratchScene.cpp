/*
 * Builds the chest room's object tree from one JSON file and collects pointers to the pieces in a
 * ScratchController::View as it goes. Small helpers read a layout and create the object for it,
 * while larger ones make a chest or the key slots and return what the view needs. Values checked
 * here throw ContentError with the name of the bad field. The controller is created last, from the
 * tuning variables and the finished view; the only input handler wired here is the tap on a chest.
 */
#include "game/scenes/ScratchScene.h"

#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/SwitchItem.h"
#include "game/levels/CoinEffect3D.h"
#include "game/levels/CoinText.h"
#include "game/levels/ContentJson.h"
#include "game/progression/chest_room/RewardButtonCaption.h"
#include "game/progression/chest_room/ScratchController.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/progression/chest_room/TimelinePlayer.h"
#include "game/scenes/CoinEffectLayout.h"
#include "game/scenes/UiElementLayout.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

constexpr std::string_view FILE_NAME = "scenes/scratch.json";
const std::string FILE(FILE_NAME);

UiElementLayout Layout(const nlohmann::json& object, std::string_view name) {
    return UiElementLayout::ReadMember(object, name, FILE_NAME);
}

// where is the path of object inside the file, for example keySlots when its first and step are
// read.
glm::vec2 Vec2(const nlohmann::json& object, std::string_view name, std::string_view where) {
    return ReadLayoutVec2(object, name, FILE_NAME, where);
}

// A layout moved to a place computed by the builder.
UiElementLayout At(UiElementLayout layout, glm::vec2 position) {
    layout.position = position;
    return layout;
}

// Labels lie over buttons and panels, so they are taken out of raycasts; one that caught a tap
// would shield the button beneath it.
engine::ui::Text& Label(engine::Transform& parent, std::string name, const UiElementLayout& layout) {
    engine::ui::Text& text = CreateUiText(std::move(name), parent, layout);
    text.setRaycastTarget(false);
    return text;
}

engine::ui::Button& MakeButton(engine::Transform& parent, std::string_view name, const nlohmann::json& json) {
    return CreateUiButton(std::string(name), parent, json, FILE_NAME);
}

// The player sits on a child object of its own, so one parent can carry several timelines told
// apart by their names.
TimelinePlayer& MakeTimeline(engine::Transform& parent, std::string_view name, float seconds) {
    engine::GameObject& object = parent.gameObject().scene().CreateGameObject(std::string(name), &parent);
    auto& timeline = object.AddComponent<TimelinePlayer>();
    timeline.setDuration(seconds);
    return timeline;
}

float Seconds(const nlohmann::json& timelines, std::string_view name) {
    const float seconds = RequireField<float>(timelines, name, FILE_NAME, "timelines");
    // Written as a negation so that NaN is refused as well; zero passes and gives a timeline
    // without length.
    if (!(seconds >= 0.0f)) throw ContentError(FILE, ContentJson::FieldName("timelines", name), "cannot be negative");
    return seconds;
}

ScratchController::Variables ReadVariables(const nlohmann::json& json) {
    const nlohmann::json& v = LayoutMember(json, "variables");
    ScratchController::Variables variables;
    variables.cancelButtonDelayTime = RequireField<float>(v, "cancelButtonDelayTime", FILE_NAME, "variables");
    variables.shakeBoxInterval = RequireField<float>(v, "shakeBoxInterval", FILE_NAME, "variables");
    variables.oddsOfSkin = RequireField<std::int32_t>(v, "oddsOfSkin", FILE_NAME, "variables");
    variables.numOfBoxCoins = RequireField<std::vector<std::int32_t>>(v, "numOfBoxCoins", FILE_NAME, "variables");
    if (variables.numOfBoxCoins.empty())
        throw ContentError(FILE, "variables.numOfBoxCoins", "a chest needs at least one coin amount");
    for (std::int32_t amount : variables.numOfBoxCoins)
        if (amount < 0) throw ContentError(FILE, "variables.numOfBoxCoins", "coin amounts cannot be negative");
    // Both ends are included: 0 and ODDS_SCALE itself pass, one more throws.
    if (variables.oddsOfSkin < 0 || variables.oddsOfSkin > LotteryBox::ODDS_SCALE)
        throw ContentError(FILE, "variables.oddsOfSkin", "expected a per-mille value in 0..1000");
    return variables;
}

// Builds one chest. The chests share the same layouts and timeline lengths and differ in index and
// position alone.
ScratchItem& MakeChest(engine::Transform& parent, int index, glm::vec2 position, const nlohmann::json& json,
                       const nlohmann::json& timelines) {
    engine::GameObject& chestObject =
        CreateUiObject(ScratchSceneObjects::Chest(index), parent, At(Layout(json, "chest"), position));
    engine::Transform& chest = chestObject.transform();

    engine::ui::Image& closed = CreateUiImage("Closed", chest, Layout(json, "closed"));
    engine::ui::Image& opened = CreateUiImage("Opened", chest, Layout(json, "opened"));
    auto& look = chestObject.AddComponent<ScratchSwitchItem>();
    // The list goes closed, opened, and its order has to agree with ScratchSwitchValue, since the
    // value decides which picture shows.
    look.setItemList({&closed.gameObject(), &opened.gameObject()});
    look.setValue(ScratchSwitchValue::Close);

    MakeTimeline(chest, ScratchItem::OPEN_CHEST_TIMELINE, Seconds(timelines, "openChest"));
    MakeTimeline(chest, ScratchItem::SHAKE_CHEST_TIMELINE, Seconds(timelines, "shakeChest"));
    // The open and shake timelines above carry names that ScratchItem declares; this one reaches
    // the item by pointer instead.
    TimelinePlayer& keyAlert = MakeTimeline(chest, "Timeline_KeyAlert", Seconds(timelines, "keyAlert"));

    // The chest layout is reused here without At, so for these groups its own position counts, as
    // an offset inside the chest.
    engine::GameObject& group = CreateUiObject("Group_Opened", chest, Layout(json, "chest"));
    engine::GameObject& coinGroup = CreateUiObject("Group_Coin", group.transform(), Layout(json, "chest"));
    engine::ui::Text& coinText = Label(coinGroup.transform(), "Text_Coin", Layout(json, "coinText"));
    engine::GameObject& skinGroup = CreateUiObject("Group_Skin", group.transform(), Layout(json, "chest"));
    CreateUiImage("Image_Skin", skinGroup.transform(), Layout(json, "skinImage")).setRaycastTarget(false);
    // The two-way switch of the chest's look serves again to choose between coins and a skin, so
    // Close here merely picks a starting entry and says nothing about the lid.
    auto& openedSwitch = group.AddComponent<ScratchSwitchItem>();
    openedSwitch.setItemList({&coinGroup, &skinGroup});
    openedSwitch.setValue(ScratchSwitchValue::Close);
    // Hiding the parent hides both groups, whichever one the switch has picked, until the chest is
    // opened.
    group.SetActive(false);

    auto& button = chestObject.AddComponent<engine::ui::Button>();
    auto& item = chestObject.AddComponent<ScratchItem>();
    item.Construct(
        {.chestSwitch = &look, .keyAlertTimeline = &keyAlert, .openedGroup = &openedSwitch, .coinText = &coinText});
    // The handler captures the item by reference, so the item itself owns the subscription and the
    // two end together.
    item.Own(button.OnClickAsObservable().Subscribe([&item](const engine::rx::Unit&) { item.Tap(); }));
    return item;
}

std::vector<KeySwitchItem*> MakeKeySlots(engine::Transform& parent, const nlohmann::json& json) {
    const int count = RequireField<int>(json, "count", FILE_NAME, "keySlots");
    const int shown = RequireField<int>(json, "shown", FILE_NAME, "keySlots");
    if (count < ScratchController::DOUBLE_REWARD_KEY_COUNT)
        throw ContentError(FILE, "keySlots.count", "the room needs a slot for every key of a doubled reward");
    const glm::vec2 first = Vec2(json, "first", "keySlots");
    const glm::vec2 step = Vec2(json, "step", "keySlots");
    std::vector<KeySwitchItem*> slots;
    for (int i = 0; i < count; ++i) {
        // Slots lie on a line: with first (-100, 0) and step (40, 0), slot 2 lands at (-20, 0).
        engine::GameObject& slot = CreateUiObject(ScratchSceneObjects::KeySlot(i), parent,
                                                  At(Layout(json, "slot"), first + step * static_cast<float>(i)));
        engine::ui::Image& empty = CreateUiImage("Empty", slot.transform(), Layout(json, "empty"));
        engine::ui::Image& hasKey = CreateUiImage("HasKey", slot.transform(), Layout(json, "hasKey"));
        empty.setRaycastTarget(false);
        hasKey.setRaycastTarget(false);
        auto& item = slot.AddComponent<KeySwitchItem>();
        item.setItemList({&empty.gameObject(), &hasKey.gameObject()});
        item.setValue(KeySwitchValue::Empty);
        // The extra slots stay hidden until a doubled reward fills them.
        if (i >= shown) slot.SetActive(false);
        // Hidden slots are listed too, which keeps the vector index equal to the slot number and
        // lets the controller reach them later.
        slots.push_back(&item);
    }
    return slots;
}

}  // namespace

// The context goes unnamed because nothing is installed in it; the view carries the wiring.
void BuildScratchScene(engine::Scene& scene, engine::di::SceneContext&) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(SCRATCH_SCENE_LAYOUT);
    const nlohmann::json& timelines = LayoutMember(json, "timelines");
    ScratchController::View view;

    engine::ui::Canvas& canvas = CreateBlockingOverlay(scene, "ScratchCanvas", json, FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();
    Label(root, "TitleText", Layout(json, "titleText"));

    const nlohmann::json& icon = LayoutMember(json, "rewardIcon");
    engine::GameObject& iconGroup = CreateUiObject("RewardIcon", root, Layout(icon, "group"));
    engine::ui::Image& skinIcon = CreateUiImage("RewardIcon_Skin", iconGroup.transform(), Layout(icon, "skinIcon"));
    engine::ui::Image& coinIcon = CreateUiImage("RewardIcon_Coin", iconGroup.transform(), Layout(icon, "coinIcon"));
    auto& rewardIcon = iconGroup.AddComponent<RewardIconSwitchItem>();
    rewardIcon.setItemList({&skinIcon.gameObject(), &coinIcon.gameObject()});
    view.rewardIcon = &rewardIcon;
    // The target skin is pictured twice, here and in the prize dialog, and both images go into
    // this list so that they can be filled together.
    view.targetSkinIcons.push_back(&skinIcon);

    const nlohmann::json& coinJson = LayoutMember(json, "coinText");
    if (json.contains("coinTextIcon"))
        CreateUiImage("CoinTextIcon", root, Layout(json, "coinTextIcon")).setRaycastTarget(false);
    engine::ui::Text& coinLabel = Label(root, "CoinText", Layout(json, "coinText"));
    auto& coinText = coinLabel.gameObject().AddComponent<CoinText>();
    coinText.setText(&coinLabel);
    coinText.setDuration(RequireField<float>(coinJson, "duration", FILE_NAME, "coinText"));
    view.coinText = &coinText;

    view.keySlots = MakeKeySlots(root, LayoutMember(json, "keySlots"));

    const nlohmann::json& chests = LayoutMember(json, "chests");
    const int columns = RequireField<int>(chests, "columns", FILE_NAME, "chests");
    // The loop below divides by columns and takes remainders, so zero must be stopped here.
    if (columns <= 0) throw ContentError(FILE, "chests.columns", "expected a positive number");
    const glm::vec2 first = Vec2(chests, "first", "chests");
    const glm::vec2 step = Vec2(chests, "step", "chests");
    UiElementLayout pivotOnly;
    // A group without extent that only parents the chests; their positions come from the grid
    // below.
    pivotOnly.size = glm::vec2(0.0f);
    engine::GameObject& chestGroup = CreateUiObject("Chests", root, pivotOnly);
    for (int i = 0; i < ScratchController::NUM_OF_BOX; ++i) {
        // Integer division gives row-by-row order: with 3 columns, chest 5 gets cell (5 % 3, 5 /
        // 3) = (2, 1) and stands at first plus two steps in x and one in y.
        const glm::vec2 cell(static_cast<float>(i % columns), static_cast<float>(i / columns));
        view.chests.push_back(&MakeChest(chestGroup.transform(), i, first + step * cell, chests, timelines));
    }

    const nlohmann::json& controls = LayoutMember(json, "controls");
    engine::GameObject& controlGroup = CreateUiObject("Controls", root, Layout(controls, "group"));
    engine::ui::Text& chooseKey = Label(controlGroup.transform(), "ChooseKeyText", Layout(controls, "chooseKeyText"));
    const nlohmann::json& reward = LayoutMember(controls, "rewardButton");
    engine::ui::Button& rewardButton = MakeButton(controlGroup.transform(), ScratchSceneObjects::REWARD_BUTTON, reward);
    engine::ui::Text& caption = Label(rewardButton.transform(), "RewardCaption", Layout(reward, "caption"));
    caption.gameObject().AddComponent<RewardButtonCaption>(caption);
    // The name is the controller's own constant, and no pointer to this group goes into the view,
    // so the name must stay the one the controller declares.
    engine::ui::Image& waiting = CreateUiImage(std::string(ScratchController::WAITING_GROUP), rewardButton.transform(),
                                               Layout(reward, "waiting"));
    waiting.setRaycastTarget(false);
    waiting.gameObject().SetActive(false);
    engine::ui::Button& nextButton =
        MakeButton(controlGroup.transform(), ScratchSceneObjects::NEXT_BUTTON, LayoutMember(controls, "nextButton"));
    auto& controlSwitch = controlGroup.AddComponent<ControlSwitchItem>();
    // The list order has to follow ControlSwitchValue: tap hint, advert button, next button. The
    // switch shows one of them at a time.
    controlSwitch.setItemList({&chooseKey.gameObject(), &rewardButton.gameObject(), &nextButton.gameObject()});
    controlSwitch.setValue(ControlSwitchValue::ChooseKey);
    view.controlSwitch = &controlSwitch;
    view.rewardButton = &rewardButton;
    view.nextButton = &nextButton;

    engine::ui::Button& cancelButton =
        MakeButton(root, ScratchSceneObjects::CANCEL_BUTTON, LayoutMember(json, "cancelButton"));
    cancelButton.gameObject().SetActive(false);
    view.cancelButton = &cancelButton;

    const nlohmann::json& dialogJson = LayoutMember(json, "prizeDialog");
    // The panel stays a raycast target, unlike the decorations, so taps on the open dialog do not
    // fall through to the chests.
    engine::ui::Image& dialog =
        CreateUiImage(std::string(ScratchSceneObjects::PRIZE_DIALOG), root, Layout(dialogJson, "panel"));
    Label(dialog.transform(), "PrizeTitle", Layout(dialogJson, "title"));
    engine::ui::Image& prizeSkin = CreateUiImage("PrizeSkinIcon", dialog.transform(), Layout(dialogJson, "skinIcon"));
    prizeSkin.setRaycastTarget(false);
    view.targetSkinIcons.push_back(&prizeSkin);
    view.dialogCloseButton = &MakeButton(dialog.transform(), ScratchSceneObjects::DIALOG_CLOSE_BUTTON,
                                         LayoutMember(dialogJson, "closeButton"));
    // As with the waiting group, the controller's constant names this timeline and no pointer is
    // passed.
    MakeTimeline(dialog.transform(), ScratchController::OPEN_DIALOG_TIMELINE, Seconds(timelines, "openDialog"));
    dialog.gameObject().SetActive(false);
    view.prizeDialog = &dialog.gameObject();

    view.coinEffect = &CreateCoinEffect(scene, LayoutMember(json, "coinEffect"), FILE_NAME);

    // The view is moved away, so every pointer must be in it before this statement.
    scene.CreateGameObject(std::string(ScratchSceneObjects::CONTROLLER))
        .AddComponent<ScratchController>(ReadVariables(json), std::move(view));
}

}  // namespace clackway
