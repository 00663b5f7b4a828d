/*
 * Builds UI objects in a scene from JSON layouts. Read first checks a layout object and turns it
 * into a plain UiElementLayout. CreateUiImage and CreateUiText then make a child through
 * CreateUiObject, which places it, and add the graphic with its values. The button and overlay
 * builders are put together from these same pieces. Values the layout leaves out mostly stay
 * unset, so the component keeps its own default. Reading and building alternate in the larger
 * builders, so a content error in a later member is thrown after the earlier objects exist.
 */
#include "game/scenes/UiElementLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ResourcesJson.h"
#include "engine/text/TextOutline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/ContentJson.h"
#include "game/scenes/UiSpinner.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {
namespace {

// The tests run left to right and stop at the first failure, so the elements are indexed only once
// the value is known to be an array of two. Whole numbers pass as well as fractions: [10, 20]
// gives (10, 20), while [10] and [10, "20"] throw with the found value in the message.
glm::vec2 ToVec2(const nlohmann::json& value, std::string_view file, const std::string& field) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw engine::resources::ContentError(std::string(file), field, "expected [x, y], found " + value.dump());
    return {engine::resources::ConvertValue<float>(value[0], file, field),
            engine::resources::ConvertValue<float>(value[1], file, field)};
}

// The optional "icon" of a button's layout: a picture on the button that lets pointer events through to it.
void AddButtonIcon(engine::Transform& button, std::string name, const nlohmann::json& layout, std::string_view file) {
    // ReadMember answers an absent member with defaults, which here would put a 100 by 100 image
    // without a sprite on the button, so presence is tested first.
    if (!layout.contains("icon")) return;
    CreateUiImage(std::move(name), button, UiElementLayout::ReadMember(layout, "icon", file)).setRaycastTarget(false);
}

}  // namespace

glm::vec2 ReadLayoutVec2(const nlohmann::json& object, std::string_view name, std::string_view file,
                         std::string_view where) {
    // Built before the lookup so that a missing member and a malformed one are reported under the
    // same path.
    const std::string field = ContentJson::FieldName(where, name);
    const auto found = object.find(name);
    // Absence is an error here, unlike the position and size in Read, because the caller gets a
    // bare vector and could not tell a default from an authored value.
    if (found == object.end()) throw engine::resources::ContentError(std::string(file), field, "missing");
    return ToVec2(*found, file, field);
}

engine::ui::Button& CreateUiButton(std::string name, engine::Transform& parent, const nlohmann::json& layout,
                                   std::string_view file) {
    // The name is copied, not moved, because the icon and label names below are still derived from
    // it: "Play" gives "PlayIcon" and "PlayLabel". An absent "button" member still makes an image,
    // with the default size.
    engine::ui::Image& image = CreateUiImage(name, parent, UiElementLayout::ReadMember(layout, "button", file));
    AddButtonIcon(image.transform(), name + "Icon", layout, file);
    // As with the icon, an absent label must not become an empty text object, so it is tested
    // before ReadMember can supply defaults.
    if (layout.contains("label"))
        CreateUiText(name + "Label", image.transform(), UiElementLayout::ReadMember(layout, "label", file))
            .setRaycastTarget(false);
    return image.gameObject().AddComponent<engine::ui::Button>();
}

// Starts from the struct's defaults and overwrites just the members it finds, so {} gives position
// (0, 0), size (100, 100) and no colour. Names it does not look for are ignored without an error.
UiElementLayout UiElementLayout::Read(const nlohmann::json& object, std::string_view file, std::string_view field) {
    using engine::resources::OptionalField;
    UiElementLayout layout;
    // Has to come before the lookups: find on a JSON array or number returns end(), so such a
    // value would look like an object whose members are all absent.
    if (!object.is_object())
        throw engine::resources::ContentError(std::string(file), std::string(field), "expected an object");
    // A member that is present but null counts as found, so it reaches ToVec2 and throws instead
    // of giving the default.
    if (const auto p = object.find("position"); p != object.end())
        layout.position = ToVec2(*p, file, ContentJson::FieldName(field, "position"));
    if (const auto s = object.find("size"); s != object.end())
        layout.size = ToVec2(*s, file, ContentJson::FieldName(field, "size"));
    layout.text = OptionalField<std::string>(object, "text", file, std::string(), field);
    // 0 stands for "not set": CreateUiText passes on only sizes above 0.
    layout.fontSize = OptionalField<int>(object, "fontSize", file, 0, field);
    // Kept as an optional so that the builders can tell an absent colour from an authored one,
    // whatever its value.
    if (const auto c = object.find("color"); c != object.end())
        layout.color = ContentJson::ToColor(*c, std::string(file), ContentJson::FieldName(field, "color"));
    layout.outline = OptionalField<float>(object, "outline", file, 0.0f, field);
    // Written as a negated comparison so that NaN, which fails every ordering test, is rejected
    // along with negative widths. Infinity would pass it, hence the second test.
    if (!(layout.outline >= 0.0f) || !std::isfinite(layout.outline))
        throw engine::resources::ContentError(std::string(file), ContentJson::FieldName(field, "outline"),
                                              "expected a width of 0 or more");
    if (const auto c = object.find("outlineColor"); c != object.end())
        layout.outlineColor =
            ContentJson::ToColor(*c, std::string(file), ContentJson::FieldName(field, "outlineColor"));
    if (const auto a = object.find("align"); a != object.end()) {
        // A value that is not a string becomes empty text, matches none of the names and ends in
        // the last branch, so 3 and "Middle" get the same error. The match is case-sensitive:
        // "left" is rejected too.
        const std::string align = a->is_string() ? a->get<std::string>() : std::string();
        // Stored as an int because the header only forward-declares Text and so cannot name its
        // nested enum. CreateUiText casts it back, so only values of that enum may be put here.
        if (align == "Left")
            layout.textAlign = static_cast<int>(engine::ui::Text::Alignment::Left);
        else if (align == "Center")
            layout.textAlign = static_cast<int>(engine::ui::Text::Alignment::Center);
        else if (align == "Right")
            layout.textAlign = static_cast<int>(engine::ui::Text::Alignment::Right);
        else
            throw engine::resources::ContentError(std::string(file), ContentJson::FieldName(field, "align"),
                                                  "expected \"Left\", \"Center\" or \"Right\", found " + a->dump());
    }
    layout.spin = OptionalField<float>(object, "spin", file, 0.0f, field);
    // Negative speeds are allowed, as they turn the image the other way: -90 is a quarter turn
    // counter-clockwise each second. Only the finite check is needed.
    if (!std::isfinite(layout.spin))
        throw engine::resources::ContentError(std::string(file), ContentJson::FieldName(field, "spin"),
                                              "expected degrees a second");
    layout.sprite = OptionalField<std::string>(object, "sprite", file, std::string(), field);
    // Follows the pattern of "align": the enum travels as an int, and an absent member leaves
    // imageType empty so that CreateUiImage does not touch the image's type.
    if (const auto t = object.find("type"); t != object.end()) {
        const std::string type = t->is_string() ? t->get<std::string>() : std::string();
        if (type == "Simple")
            layout.imageType = static_cast<int>(engine::ui::Image::Type::Simple);
        else if (type == "Sliced")
            layout.imageType = static_cast<int>(engine::ui::Image::Type::Sliced);
        else if (type == "Filled")
            layout.imageType = static_cast<int>(engine::ui::Image::Type::Filled);
        else
            throw engine::resources::ContentError(std::string(file), ContentJson::FieldName(field, "type"),
                                                  "expected \"Simple\", \"Sliced\" or \"Filled\", found " + t->dump());
    }
    return layout;
}

// The member's name doubles as the field path in errors, so a bad size inside "label" is reported
// as belonging to that label. A null member is not absent: Read rejects it as no object.
UiElementLayout UiElementLayout::ReadMember(const nlohmann::json& object, std::string_view name,
                                            std::string_view file) {
    const auto found = object.find(name);
    return found == object.end() ? UiElementLayout{} : Read(*found, file, name);
}

// Position is measured from the parent's centre to the element's centre, so (0, 0) centres it
// whatever its size.
void UiElementLayout::Place(engine::GameObject& object) const {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::On(object);
    rect.setAnchorMin({0.5f, 0.5f});
    rect.setAnchorMax({0.5f, 0.5f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
}

engine::ui::Canvas& CreateOverlayCanvas(engine::Scene& scene, std::string name, const nlohmann::json& settings,
                                        std::string_view file) {
    using engine::resources::OptionalField;
    engine::GameObject& object = scene.CreateGameObject(std::move(name));
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    // Errors name "canvas" as the parent field whatever the caller passes, so settings should be
    // the layout's "canvas" member. With an empty object the sorting order and the match are both
    // 0.
    canvas.setSortingOrder(OptionalField<int>(settings, "sortingOrder", file, 0, "canvas"));
    auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
    scaler.setUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Left alone when absent, so the scaler keeps its own reference resolution.
    if (const auto r = settings.find("referenceResolution"); r != settings.end())
        scaler.setReferenceResolution(ToVec2(*r, file, "canvas.referenceResolution"));
    scaler.setMatchWidthOrHeight(OptionalField<float>(settings, "matchWidthOrHeight", file, 0.0f, "canvas"));
    return canvas;
}

const nlohmann::json& LayoutMember(const nlohmann::json& object, std::string_view name) {
    // Static because the function returns a reference, which would dangle if it pointed to a
    // local. For a member that is found, the reference is valid only as long as the object passed
    // in.
    static const nlohmann::json EMPTY = nlohmann::json::object();
    const auto found = object.find(name);
    return found == object.end() ? EMPTY : *found;
}

engine::ui::Canvas& CreateBlockingOverlay(engine::Scene& scene, std::string canvasName, const nlohmann::json& layout,
                                          std::string_view file) {
    scene.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    engine::ui::Canvas& canvas =
        CreateOverlayCanvas(scene, std::move(canvasName), LayoutMember(layout, "canvas"), file);
    // Unlike the icons and labels of buttons, the blocker keeps its raycast target, since it has
    // to catch the taps.
    engine::ui::Image& blocker =
        CreateUiImage("Blocker", canvas.gameObject().transform(), UiElementLayout::ReadMember(layout, "blocker", file));
    // Must follow CreateUiImage, which has just placed a centred rectangle of fixed size. In the
    // other order that placement would undo the stretching.
    engine::ui::RectTransform::On(blocker.gameObject()).Stretch();
    return canvas;
}

RewardBasedVideoAdButton& AddRewardedAdButton(engine::GameObject& object, std::string labelName,
                                              const nlohmann::json& layout, std::string_view file) {
    AddButtonIcon(object.transform(), "Icon", layout, file);
    // The label and the waiting indicator are made even when the layout lacks them, with default
    // values, unlike the label of CreateUiButton. The indicator object has to exist because it is
    // handed to the advert button below.
    CreateUiText(std::move(labelName), object.transform(), UiElementLayout::ReadMember(layout, "label", file))
        .setRaycastTarget(false);
    engine::ui::Image& waiting = CreateUiImage("WaitingIndicator", object.transform(),
                                               UiElementLayout::ReadMember(layout, "waitingIndicator", file));
    // The children let pointer events through, so a tap on any of them counts for the button's own
    // object.
    waiting.setRaycastTarget(false);
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& adButton = object.AddComponent<RewardBasedVideoAdButton>();
    adButton.setButton(&button);
    adButton.setWaitingIndicator(&waiting.gameObject());
    return adButton;
}

engine::GameObject& CreateUiObject(std::string name, engine::Transform& parent, const UiElementLayout& layout) {
    // The child goes into its parent's scene, which is why the builders need no scene argument.
    engine::GameObject& object = parent.gameObject().scene().CreateGameObject(std::move(name), &parent);
    layout.Place(object);
    return object;
}

// Uses the layout's colour, sprite, type and spin. Text fields in the same layout have no effect
// on an image.
engine::ui::Image& CreateUiImage(std::string name, engine::Transform& parent, const UiElementLayout& layout) {
    engine::GameObject& object = CreateUiObject(std::move(name), parent, layout);
    auto& image = object.AddComponent<engine::ui::Image>();
    if (layout.color) image.setColor(*layout.color);
    if (!layout.sprite.empty()) image.setSprite(layout.sprite);
    if (layout.imageType) image.setType(static_cast<engine::ui::Image::Type>(*layout.imageType));
    // The spinner is added only for a speed other than 0, so still images carry no per-frame
    // update.
    if (layout.spin != 0.0f) object.AddComponent<UiSpinner>(layout.spin);
    return image;
}

engine::ui::Text& CreateUiText(std::string name, engine::Transform& parent, const UiElementLayout& layout) {
    engine::GameObject& object = CreateUiObject(std::move(name), parent, layout);
    auto& text = object.AddComponent<engine::ui::Text>();
    // Set even when empty, so a layout without "text" gives a blank element that can be filled
    // later.
    text.setText(layout.text);
    if (layout.fontSize > 0) text.setFontSize(layout.fontSize);
    if (layout.color) text.setColor(*layout.color);
    if (layout.textAlign) text.setAlignment(static_cast<engine::ui::Text::Alignment>(*layout.textAlign));
    // The outline component exists only for a positive width, so an "outlineColor" without an
    // "outline" changes nothing.
    if (layout.outline > 0.0f) {
        auto& outline = object.AddComponent<engine::text::TextOutline>();
        outline.setWidth(layout.outline);
        if (layout.outlineColor) outline.setColor(*layout.outlineColor);
    }
    return text;
}

}  // namespace clackway
