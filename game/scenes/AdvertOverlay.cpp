/*
 * Builds the advert screen as a tree of UI objects from one JSON layout and hands the parts that
 * change at run time to an AdvertCard on the tree's root. The canvas holds the card, the card
 * holds the body and the close button, and the body holds the title, picture, caption and
 * countdown. Layout fields are read as each object is made and the wordings last, so the
 * AdvertCard is only created once all of them have been accepted.
 */
#include "game/scenes/AdvertOverlay.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiElementLayout.h"
#include "game/services/AdvertCard.h"

namespace clackway {
namespace {

// Names the file in error messages; loading itself goes through ADVERT_OVERLAY_LAYOUT, which has
// no extension.
constexpr std::string_view FILE_NAME = "scenes/advert.json";

UiElementLayout Layout(const nlohmann::json& object, std::string_view name) {
    return UiElementLayout::ReadMember(object, name, FILE_NAME);
}

std::string Wording(const nlohmann::json& texts, std::string_view name) {
    return engine::resources::RequireField<std::string>(texts, name, FILE_NAME, "texts");
}

// A countdown wording with one "{}" for the seconds; checked here so that a bad one fails at start, not mid-advert.
std::string Countdown(const nlohmann::json& texts, std::string_view name) {
    // The wording is known only at run time, so a trial format with one integer tests it. "Close
    // in {}" passes, while "{} of {}" asks for a second argument and throws; a text without a
    // placeholder passes as well, since fmt ignores spare arguments.
    std::string wording = Wording(texts, name);
    try {
        (void)fmt::format(fmt::runtime(wording), 3);
    } catch (const fmt::format_error& error) {
        // Rethrown as a content error so that the message points at the field, for example
        // texts.closeCountdown.
        throw engine::resources::ContentError(std::string(FILE_NAME), "texts." + std::string(name),
                                              std::string("is not a countdown wording: ") + error.what());
    }
    return wording;
}

}  // namespace

AdvertCard& BuildAdvertOverlay(engine::Transform& parent) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(ADVERT_OVERLAY_LAYOUT);
    const nlohmann::json& canvasJson = LayoutMember(json, "canvas");

    engine::GameObject& root = engine::GameObject::Create("AdvertOverlay", &parent);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    // Without a sortingOrder in the layout the canvas gets 0, so its place above the scenes
    // depends on the authored value.
    canvas.setSortingOrder(engine::resources::OptionalField<int>(canvasJson, "sortingOrder", FILE_NAME, 0, "canvas"));
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler.setReferenceResolution(ReadLayoutVec2(canvasJson, "referenceResolution", FILE_NAME, "canvas"));
    scaler.setMatchWidthOrHeight(
        engine::resources::OptionalField<float>(canvasJson, "matchWidthOrHeight", FILE_NAME, 0.0f, "canvas"));

    engine::ui::Image& card = CreateUiImage("AdvertCard", root.transform(), Layout(json, "blocker"));
    // Applied after creation, so the stretch wins over the placement read from the layout.
    engine::ui::RectTransform::On(card.gameObject()).Stretch();
    engine::ui::Image& body = CreateUiImage("AdvertBody", card.transform(), Layout(json, "body"));
    engine::ui::Text& title = CreateUiText("AdvertTitle", body.transform(), Layout(json, "title"));
    // The picture and the caption are not passed to the AdvertCard; they keep what the layout
    // gives them.
    CreateUiImage("AdvertPicture", body.transform(), Layout(json, "picture")).setRaycastTarget(false);
    CreateUiText("AdvertCaption", body.transform(), Layout(json, "caption"));
    // The ring's track first, then the ring over it, then the number on top.
    engine::ui::Image& track = CreateUiImage("AdvertCountdownTrack", body.transform(), Layout(json, "countdownTrack"));
    // The track is filled in the same way as the ring, but only the ring is handed to the
    // AdvertCard.
    track.setType(engine::ui::Image::Type::Filled);
    track.setRaycastTarget(false);
    engine::ui::Image& ring = CreateUiImage("AdvertCountdownRing", body.transform(), Layout(json, "countdownRing"));
    ring.setType(engine::ui::Image::Type::Filled);
    ring.setRaycastTarget(false);
    engine::ui::Text& countdown = CreateUiText("AdvertCountdown", body.transform(), Layout(json, "countdown"));
    // A child of the card, not of the body, so it does not move or hide with the body.
    engine::ui::Button& close =
        CreateUiButton("AdvertCloseButton", card.transform(), LayoutMember(json, "closeButton"), FILE_NAME);

    const nlohmann::json& texts = LayoutMember(json, "texts");
    // The parts are plain pointers into the tree under root, where the AdvertCard sits too.
    return root.AddComponent<AdvertCard>(
        AdvertCard::Parts{.card = &card.gameObject(),
                          .title = &title,
                          .countdown = &countdown,
                          .countdownRing = &ring,
                          .closeButton = &engine::ui::RectTransform::On(close.gameObject()),
                          .body = &engine::ui::RectTransform::On(body.gameObject())},
        AdvertCard::Texts{.interstitialTitle = Wording(texts, "interstitialTitle"),
                          .rewardedTitle = Wording(texts, "rewardedTitle"),
                          .rewardCountdown = Countdown(texts, "rewardCountdown"),
                          .closeCountdown = Countdown(texts, "closeCountdown")});
}

}  // namespace clackway
