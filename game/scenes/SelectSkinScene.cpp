/*
 * Assembles the skin shop: a canvas with a swipe strip, a header, arrows and page dots, a coin
 * burst and the controller that gets pointers to the fixed parts. Pages, cells and dots are
 * described as Prefabs, each with a builder lambda that runs when an instance is made. Since that
 * can be after this function has returned, the lambdas hold copies of the layouts they use. The
 * page and cell templates go to SelectSkinSceneInstaller, the dot template to the PageControl.
 * Fixed objects come first, then the installers, then the controller.
 */
#include "game/scenes/SelectSkinScene.h"

#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/SwitchItem.h"
#include "game/levels/CoinText.h"
#include "game/progression/select_skin/BoxKeyGroup.h"
#include "game/progression/select_skin/CanvasSizeInstaller.h"
#include "game/progression/select_skin/CoinSkinPage.h"
#include "game/progression/select_skin/KeySkinPage.h"
#include "game/progression/select_skin/PageControl.h"
#include "game/progression/select_skin/RewardSkinPage.h"
#include "game/progression/select_skin/SelectSkinController.h"
#include "game/progression/select_skin/SelectSkinSceneInstaller.h"
#include "game/progression/select_skin/SkinItem.h"
#include "game/progression/select_skin/SkinItemCell.h"
#include "game/progression/select_skin/SwipablePanel.h"
#include "game/progression/select_skin/UnlockByCoinButton.h"
#include "game/scenes/CoinEffectLayout.h"
#include "game/scenes/UiElementLayout.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::RequireField;

constexpr std::string_view FILE_NAME = "scenes/select_skin.json";

UiElementLayout Layout(const nlohmann::json& object, std::string_view name) {
    return UiElementLayout::ReadMember(object, name, FILE_NAME);
}

engine::ui::Text& Label(engine::Transform& parent, std::string name, const UiElementLayout& layout) {
    engine::ui::Text& text = CreateUiText(std::move(name), parent, layout);
    text.setRaycastTarget(false);
    return text;
}

// Decorations let taps and drags through to what lies beneath them, such as the button under its
// coin icon.
engine::ui::Image& Decor(engine::Transform& parent, std::string name, const UiElementLayout& layout) {
    engine::ui::Image& image = CreateUiImage(std::move(name), parent, layout);
    image.setRaycastTarget(false);
    return image;
}

// What every page template shares: its rectangle (anchored at the strip's left edge; the controller places it), a
// clear background that catches the taps and drags meant for the strip, the title and the grid of cells.
struct PageFrame {
    glm::vec2 size{0.0f};
    UiElementLayout title;
    UiElementLayout items;
    int columns = 1;
    glm::vec2 cellSize{0.0f};
    glm::vec2 spacing{0.0f};
    // Lower and upper bound handed to a page's lottery; Read guarantees 0 <= min <= max, and equal
    // values are allowed.
    float lotteryMinTime = 0.0f;
    float lotteryMaxTime = 0.0f;

    // Read once per scene and then copied into each page template, so the three pages share one
    // size, grid and timing.
    static PageFrame Read(const nlohmann::json& pages) {
        PageFrame frame;
        frame.size = ReadLayoutVec2(pages, "size", FILE_NAME, "pages");
        frame.title = Layout(pages, "title");
        const nlohmann::json& items = LayoutMember(pages, "items");
        frame.items = Layout(pages, "items");
        frame.columns = RequireField<int>(items, "columns", FILE_NAME, "pages.items");
        if (frame.columns < 1) throw ContentError(std::string(FILE_NAME), "pages.items.columns", "expected at least 1");
        frame.cellSize = ReadLayoutVec2(items, "cellSize", FILE_NAME, "pages.items");
        if (!(frame.cellSize.x > 0.0f) || !(frame.cellSize.y > 0.0f))
            throw ContentError(std::string(FILE_NAME), "pages.items.cellSize", "expected a positive size");
        frame.spacing = ReadLayoutVec2(items, "spacing", FILE_NAME, "pages.items");
        frame.lotteryMinTime = RequireField<float>(pages, "lotteryMinTime", FILE_NAME, "pages");
        frame.lotteryMaxTime = RequireField<float>(pages, "lotteryMaxTime", FILE_NAME, "pages");
        // Two tests cover the whole range: a maximum not below a non-negative minimum cannot be
        // negative itself. With 2 and 1.5 the second test throws.
        if (!(frame.lotteryMinTime >= 0.0f) || !(frame.lotteryMaxTime >= frame.lotteryMinTime))
            throw ContentError(std::string(FILE_NAME), "pages.lotteryMaxTime",
                               "expected 0 <= lotteryMinTime <= lotteryMaxTime");
        return frame;
    }

    // Lays the shared parts out on a page's root; returns the container of the cells.
    engine::Transform& Build(engine::GameObject& root, const std::string& titleText) const {
        engine::ui::RectTransform& rect = engine::ui::RectTransform::On(root);
        // Both anchors meet at the strip's left middle and the pivot is the page's centre, so an x
        // position means the distance from the strip's edge to the middle of the page. A page 1080
        // wide at x 540 covers 0 to 1080, and the next one, at 1620, covers 1080 to 2160.
        rect.setAnchorMin({0.0f, 0.5f});
        rect.setAnchorMax({0.0f, 0.5f});
        rect.setPivot({0.5f, 0.5f});
        rect.setSizeDelta(size);
        root.AddComponent<engine::ui::Image>().setColor(engine::Color::Clear());
        UiElementLayout titleLayout = title;
        titleLayout.text = titleText;
        Label(root.transform(), "Title", titleLayout);
        engine::GameObject& itemObject = CreateUiObject("Items", root.transform(), items);
        auto& grid = itemObject.AddComponent<engine::ui::GridLayoutGroup>();
        grid.setColumns(columns);
        grid.setCellSize(cellSize);
        grid.setSpacing(spacing);
        return itemObject.transform();
    }

    // Second half of the set-up, after Build: items is the container Build returned, and the page
    // component has to exist by now. Of the three templates, the coin page alone passes true for
    // selected.
    void Tune(SkinPageBase& page, engine::Transform& items, bool selected) const {
        page.setItemParent(&items);
        page.setLotteryTimes(lotteryMinTime, lotteryMaxTime);
        page.setSelected(selected);
    }
};

// Gives back two things: the plain button as the result, for texts placed on it, and the
// advertising component through adButton, for the page's Parts. The image is made first because
// AddRewardedAdButton works on an existing object.
engine::ui::Button& AdButtonOn(engine::Transform& parent, std::string_view name, const nlohmann::json& json,
                               RewardBasedVideoAdButton*& adButton) {
    engine::ui::Image& image = CreateUiImage(std::string(name), parent, Layout(json, "button"));
    adButton = &AddRewardedAdButton(image.gameObject(), std::string(name) + "Label", json, FILE_NAME);
    return *adButton->button();
}

// Reads and checks the coin page's own fields, then returns a recipe for it. The title, the reward
// amount and the sold-out layout are read now, so an error in them stops the scene build; fields
// inside the two button objects are read when the lambda runs.
engine::Prefab CoinPageTemplate(const PageFrame& frame, const nlohmann::json& coin) {
    const std::string title = RequireField<std::string>(coin, "title", FILE_NAME, "pages.coin");
    const auto rewardGainCoin = RequireField<std::int32_t>(coin, "rewardGainCoin", FILE_NAME, "pages.coin");
    if (rewardGainCoin < 0)
        throw ContentError(std::string(FILE_NAME), "pages.coin.rewardGainCoin", "cannot be negative");
    // Copied, not bound by reference: the lambda reads these objects each time it runs and must
    // not depend on the loaded document staying in memory.
    const nlohmann::json unlock = LayoutMember(coin, "unlockButton");
    const nlohmann::json ad = LayoutMember(coin, "coinAdButton");
    const UiElementLayout soldOut = Layout(coin, "soldOutLabel");
    return engine::Prefab{
        "CoinSkinPage", [frame, title, rewardGainCoin, unlock, ad, soldOut](engine::GameObject& root) {
            engine::Transform& items = frame.Build(root, title);

            engine::ui::Button& unlockButton =
                CreateUiButton(std::string(SelectSkinSceneObjects::UNLOCK_BUTTON), root.transform(), unlock, FILE_NAME);
            Decor(unlockButton.transform(), "CoinIcon", Layout(unlock, "coinIcon"));
            engine::ui::Text& price = Label(unlockButton.transform(), "Price", Layout(unlock, "price"));
            // A child of the page, not of the button, so hiding the button leaves the label free
            // to show in its place.
            engine::ui::Text& soldOutLabel =
                Label(root.transform(), std::string(SelectSkinSceneObjects::COIN_SOLD_OUT_LABEL), soldOut);
            soldOutLabel.gameObject().SetActive(false);
            auto& unlockByCoin = unlockButton.gameObject().AddComponent<UnlockByCoinButton>();
            unlockByCoin.setButton(&unlockButton);
            unlockByCoin.setPriceText(&price);
            unlockByCoin.setSoldOutLabel(&soldOutLabel.gameObject());

            RewardBasedVideoAdButton* adButton = nullptr;
            engine::ui::Button& adButtonBase =
                AdButtonOn(root.transform(), SelectSkinSceneObjects::COIN_AD_BUTTON, ad, adButton);
            engine::ui::Text& rewardText = Label(adButtonBase.transform(), "RewardText", Layout(ad, "rewardText"));

            auto& page = root.AddComponent<CoinSkinPage>(CoinSkinPage::Parts{.unlockButton = &unlockByCoin,
                                                                             .coinAdButton = adButton,
                                                                             .rewardText = &rewardText,
                                                                             .rewardGainCoin = rewardGainCoin});
            // The coin page is shown first, so its buttons must work before any page change.
            frame.Tune(page, items, true);
        }};
}

// Same pattern as the coin page: title and sold-out layout are read now, the advert button's
// object is copied and read when the lambda runs.
engine::Prefab RewardPageTemplate(const PageFrame& frame, const nlohmann::json& reward) {
    const std::string title = RequireField<std::string>(reward, "title", FILE_NAME, "pages.reward");
    const nlohmann::json ad = LayoutMember(reward, "adButton");
    const UiElementLayout soldOut = Layout(reward, "soldOutLabel");
    return engine::Prefab{
        "RewardSkinPage", [frame, title, ad, soldOut](engine::GameObject& root) {
            engine::Transform& items = frame.Build(root, title);
            RewardBasedVideoAdButton* adButton = nullptr;
            AdButtonOn(root.transform(), SelectSkinSceneObjects::REWARD_AD_BUTTON, ad, adButton);
            engine::ui::Text& soldOutLabel =
                Label(root.transform(), std::string(SelectSkinSceneObjects::REWARD_SOLD_OUT_LABEL), soldOut);
            soldOutLabel.gameObject().SetActive(false);
            auto& page = root.AddComponent<RewardSkinPage>(
                RewardSkinPage::Parts{.adButton = adButton, .soldOutLabel = &soldOutLabel.gameObject()});
            frame.Tune(page, items, false);
        }};
}

struct KeySlotsLayout {
    int count = 0;
    glm::vec2 first{0.0f};
    glm::vec2 step{0.0f};
    UiElementLayout slot, empty, hasKey;
};

// Everything, the slots included, is read before the lambda is made, so a mistake in the key
// page's fields shows at scene build and not when the page appears.
engine::Prefab KeyPageTemplate(const PageFrame& frame, const nlohmann::json& key) {
    const std::string title = RequireField<std::string>(key, "title", FILE_NAME, "pages.key");
    const UiElementLayout caption = Layout(key, "caption");
    const nlohmann::json& slotsJson = LayoutMember(key, "keySlots");
    KeySlotsLayout slots;
    slots.count = RequireField<int>(slotsJson, "count", FILE_NAME, "pages.key.keySlots");
    // Zero is accepted and gives a page without slots: the loop does not run and the group gets an
    // empty list.
    if (slots.count < 0) throw ContentError(std::string(FILE_NAME), "pages.key.keySlots.count", "cannot be negative");
    slots.first = ReadLayoutVec2(slotsJson, "first", FILE_NAME, "pages.key.keySlots");
    slots.step = ReadLayoutVec2(slotsJson, "step", FILE_NAME, "pages.key.keySlots");
    slots.slot = Layout(slotsJson, "slot");
    slots.empty = Layout(slotsJson, "empty");
    slots.hasKey = Layout(slotsJson, "hasKey");
    return engine::Prefab{"KeySkinPage", [frame, title, caption, slots](engine::GameObject& root) {
                              engine::Transform& items = frame.Build(root, title);
                              Label(root.transform(), "Caption", caption);
                              UiElementLayout groupLayout;
                              groupLayout.size = glm::vec2(0.0f);
                              engine::GameObject& group = CreateUiObject("BoxKeyGroup", root.transform(), groupLayout);
                              // Not to be mixed up with items above, the container of the skin
                              // cells; this list holds the key slots' switches.
                              std::vector<BoxKeySwitchItem*> items_;
                              for (int i = 0; i < slots.count; ++i) {
                                  UiElementLayout at = slots.slot;
                                  // Each slot reuses the slot layout with its place replaced: with
                                  // first (-80, 0) and step (40, 0), slot 3 stands at (40, 0).
                                  at.position = slots.first + slots.step * static_cast<float>(i);
                                  engine::GameObject& slot =
                                      CreateUiObject("BoxKeySlot_" + std::to_string(i), group.transform(), at);
                                  engine::ui::Image& empty = Decor(slot.transform(), "Empty", slots.empty);
                                  engine::ui::Image& hasKey = Decor(slot.transform(), "HasKey", slots.hasKey);
                                  auto& view = slot.AddComponent<BoxKeySwitchItem>();
                                  // The list runs empty, then key, and has to agree with
                                  // BoxKeySwitchValue; each slot starts empty.
                                  view.setItemList({&empty.gameObject(), &hasKey.gameObject()});
                                  view.setValue(BoxKeySwitchValue::Empty);
                                  items_.push_back(&view);
                              }
                              group.AddComponent<BoxKeyGroup>().setSlots(std::move(items_));
                              auto& page = root.AddComponent<KeySkinPage>();
                              frame.Tune(page, items, false);
                          }};
}

// A cell of the grid, from one template for the whole shop. All six layouts are read now and
// copied into the lambda by its default capture.
engine::Prefab CellTemplate(const nlohmann::json& cell) {
    const UiElementLayout frame = Layout(cell, "frame");
    const UiElementLayout thumbnail = Layout(cell, "thumbnail");
    const UiElementLayout empty = Layout(cell, "empty");
    const UiElementLayout emptyLabel = Layout(cell, "emptyLabel");
    const UiElementLayout lottery = Layout(cell, "lottery");
    const UiElementLayout open = Layout(cell, "open");
    return engine::Prefab{
        "SkinItemCell", [=](engine::GameObject& root) {
            // Only the frame's size goes to the root; its position in the page is the grid's
            // business.
            engine::ui::RectTransform::On(root).setSizeDelta(frame.size);
            engine::ui::Image& frameImage = Decor(root.transform(), "Frame", frame);
            // SkinItem sits on the frame's object, not on the root, and gets the frame before
            // DeselectItem so that the unselected look has something to act on.
            auto& skinItem = frameImage.gameObject().AddComponent<SkinItem>();
            skinItem.setFrame(&frameImage);
            skinItem.DeselectItem();
            engine::ui::Image& thumbnailImage = Decor(root.transform(), "Thumbnail", thumbnail);

            UiElementLayout stateLayout;
            // The state group is as large as the frame, so the three state pictures are laid out
            // within the cell's full area.
            stateLayout.size = frame.size;
            engine::GameObject& state = CreateUiObject("State", root.transform(), stateLayout);
            engine::ui::Image& emptyView = Decor(state.transform(), "Empty", empty);
            // A child of the empty view, so the lock text goes away with it when the switch picks
            // another state.
            Label(emptyView.transform(), "Lock", emptyLabel);
            engine::ui::Image& lotteryView = Decor(state.transform(), "Lottery", lottery);
            engine::ui::Image& openView = Decor(state.transform(), "Open", open);
            auto& stateSwitch = state.AddComponent<SkinStateSwitchItem>();
            // The order empty, lottery, open has to match SkinStateSwitchValue; a new state needs
            // an entry in both places.
            stateSwitch.setItemList({&emptyView.gameObject(), &lotteryView.gameObject(), &openView.gameObject()});
            stateSwitch.setValue(SkinStateSwitchValue::Empty);

            root.AddComponent<SkinItemCell>(
                SkinItemCell::Parts{.switchItem = &stateSwitch, .skinItem = &skinItem, .thumbnail = &thumbnailImage});
        }};
}

// PageControl makes the dots from this, so one dot knows just its size and colour; where it stands
// is left to the grid.
engine::Prefab DotTemplate(const nlohmann::json& dot) {
    const glm::vec2 size = ReadLayoutVec2(dot, "size", FILE_NAME, "paging.dot");
    return engine::Prefab{"PageDot", [size](engine::GameObject& root) {
                              engine::ui::RectTransform::On(root).setSizeDelta(size);
                              auto& image = root.AddComponent<engine::ui::Image>();
                              image.setColor(PageControl::OffColor);
                              image.setRaycastTarget(false);
                          }};
}

// The page dots in a row, centred; the control makes the dots, the grid places them.
PageControl& MakePageControl(engine::Transform& parent, const nlohmann::json& paging) {
    engine::GameObject& object = CreateUiObject("PageControl", parent, Layout(paging, "pageControl"));
    const nlohmann::json& dot = LayoutMember(paging, "dot");
    const float spacing = RequireField<float>(dot, "spacing", FILE_NAME, "paging.dot");
    const glm::vec2 size = ReadLayoutVec2(dot, "size", FILE_NAME, "paging.dot");
    auto& grid = object.AddComponent<engine::ui::GridLayoutGroup>();
    // One column per page keeps the dots in a single row.
    grid.setColumns(SelectSkinController::PageCount);
    grid.setCellSize(size);
    // The file gives the distance between dot centres, while the grid wants the gap between cells.
    // With spacing 30 and a dot 12 wide the gap is 18, and 12 + 18 puts the centres 30 apart
    // again.
    grid.setSpacing({spacing - size.x, 0.0f});
    auto& control = object.AddComponent<PageControl>();
    control.setDotTemplate(DotTemplate(dot));
    return control;
}

SwipablePanel& MakePanel(engine::Transform& canvas, const nlohmann::json& json) {
    const int pageCount = RequireField<int>(json, "pageCount", FILE_NAME, "panel");
    // The number is fixed by the code, which has one template for each page, so the file can
    // merely confirm it; a fourth page takes a new template, not a new number.
    if (pageCount != SelectSkinController::PageCount)
        throw ContentError(std::string(FILE_NAME), "panel.pageCount", "the shop has exactly three pages");
    const float height = RequireField<float>(json, "height", FILE_NAME, "panel");
    const glm::vec2 position = ReadLayoutVec2(json, "position", FILE_NAME, "panel");
    engine::GameObject& object =
        canvas.gameObject().scene().CreateGameObject(std::string(SelectSkinSceneObjects::SWIPABLE_PANEL), &canvas);
    // The strip starts at the canvas's left edge, so that page 0 (centred half a page in) fills the screen.
    engine::ui::RectTransform& rect = engine::ui::RectTransform::On(object);
    // With the pivot on the left edge the strip grows to the right when it is widened, and its x
    // position is the offset of page 0. Moving it from 0 to minus one page width, -1080 for pages
    // 1080 wide, brings page 1 into view.
    rect.setAnchorMin({0.0f, 0.5f});
    rect.setAnchorMax({0.0f, 0.5f});
    rect.setPivot({0.0f, 0.5f});
    // The anchors coincide, so this is the whole size and not a margin; the width is left at zero
    // here and only the height comes from the file.
    rect.setSizeDelta({0.0f, height});
    rect.setAnchoredPosition(position);
    object.AddComponent<engine::ui::Image>().setColor(engine::Color::Clear());
    auto& panel = object.AddComponent<SwipablePanel>();
    panel.setPageCount(pageCount);
    return panel;
}

}  // namespace

void BuildSelectSkinScene(engine::Scene& scene, engine::di::SceneContext& context) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(SELECT_SKIN_SCENE_LAYOUT);

    // The shop is the only scene: the application's own event system serves it.
    engine::ui::Canvas& canvas =
        CreateOverlayCanvas(scene, "SelectSkinCanvas", LayoutMember(json, "canvas"), FILE_NAME);
    engine::Transform& root = canvas.gameObject().transform();
    engine::ui::Image& background = Decor(root, "Background", Layout(json, "background"));
    // Stretch overrides the rectangle read from the file, so the background covers the canvas at
    // any screen shape.
    engine::ui::RectTransform::On(background.gameObject()).Stretch();

    SwipablePanel& panel = MakePanel(root, LayoutMember(json, "panel"));
    UiElementLayout groupLayout;
    engine::GameObject& itemGroup = CreateUiObject("ItemGroup", panel.transform(), groupLayout);
    engine::ui::RectTransform& itemGroupRect = engine::ui::RectTransform::On(itemGroup);
    // Stretched over the panel, the group follows the panel's width whenever it changes, which
    // matters as the panel is made with none.
    itemGroupRect.Stretch();

    const nlohmann::json& header = LayoutMember(json, "header");
    engine::ui::Button& backButton = CreateUiButton(std::string(SelectSkinSceneObjects::BACK_BUTTON), root,
                                                    LayoutMember(header, "backButton"), FILE_NAME);
    Decor(root, "CoinIcon", Layout(header, "coinIcon"));
    engine::ui::Text& coinLabel =
        Label(root, std::string(SelectSkinSceneObjects::COIN_TEXT), Layout(header, "coinText"));
    auto& coinText = coinLabel.gameObject().AddComponent<CoinText>();
    coinText.setText(&coinLabel);
    coinText.setDuration(
        RequireField<float>(LayoutMember(header, "coinText"), "duration", FILE_NAME, "header.coinText"));

    const nlohmann::json& paging = LayoutMember(json, "paging");
    engine::ui::Button& leftButton = CreateUiButton(std::string(SelectSkinSceneObjects::LEFT_BUTTON), root,
                                                    LayoutMember(paging, "leftButton"), FILE_NAME);
    engine::ui::Button& rightButton = CreateUiButton(std::string(SelectSkinSceneObjects::RIGHT_BUTTON), root,
                                                     LayoutMember(paging, "rightButton"), FILE_NAME);
    // The first page is shown first: nothing lies to its left.
    leftButton.setInteractable(false);
    PageControl& pageControl = MakePageControl(root, paging);

    CoinEffect3D& coinEffect = CreateCoinEffect(scene, LayoutMember(json, "coinEffect"), FILE_NAME);

    const nlohmann::json& pages = LayoutMember(json, "pages");
    const PageFrame frame = PageFrame::Read(pages);
    // The scaler is looked up on the canvas and dereferenced at once, so CreateOverlayCanvas has
    // to have put one there.
    context.AddInstaller(
        std::make_unique<CanvasSizeInstaller>(*canvas.gameObject().GetComponent<engine::ui::CanvasScaler>()));
    // The Prefabs carry their own layouts, so the installer can use them after the JSON references
    // here are gone.
    context.AddInstaller(std::make_unique<SelectSkinSceneInstaller>(SelectSkinSceneInstaller::Setup{
        .coinText = &coinText,
        .coinEffect = &coinEffect,
        .coinPage = CoinPageTemplate(frame, LayoutMember(pages, "coin")),
        .rewardPage = RewardPageTemplate(frame, LayoutMember(pages, "reward")),
        .keyPage = KeyPageTemplate(frame, LayoutMember(pages, "key")),
        .cell = CellTemplate(LayoutMember(json, "cell")),
    }));

    // The View holds only fixed parts; pages and cells are absent, since they are still templates
    // held by the installer.
    scene.CreateGameObject(std::string(SelectSkinSceneObjects::CONTROLLER))
        .AddComponent<SelectSkinController>(SelectSkinController::View{.canvas = &canvas,
                                                                       .swipablePanel = &panel,
                                                                       .panelItemGroup = &itemGroupRect,
                                                                       .backButton = &backButton,
                                                                       .leftButton = &leftButton,
                                                                       .rightButton = &rightButton,
                                                                       .pageControl = &pageControl});
}

}  // namespace clackway
