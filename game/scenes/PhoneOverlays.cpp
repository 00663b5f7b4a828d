/*
 * Shows on a desktop screen the toasts and review dialogs that NativeUtilsPlugin_Desktop records,
 * in place of the phone's own. BuildPhoneOverlays creates the canvas and its widgets from JSON and
 * gives them to a PhoneOverlays component. That component asks the active plugin for its state
 * every frame: new toast records start a countdown with a fade, and the last open dialog fills the
 * panel. Button presses go the other way, through Answer back to the plugin. The plugin owns the
 * state, and the component keeps only what it needs to notice changes.
 */
#include "game/scenes/PhoneOverlays.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "game/services/Toast.h"

namespace clackway {

namespace {

constexpr std::string_view FILE_NAME = "scenes/phone_overlays.json";

UiElementLayout Layout(const nlohmann::json& object, std::string_view name) {
    return UiElementLayout::ReadMember(object, name, FILE_NAME);
}

// Reads a required duration and throws ContentError for a bad one. The negated comparison also
// rejects NaN, for which every comparison is false, and isfinite rejects infinity, which would
// keep a toast up forever. Zero is allowed.
float Seconds(const nlohmann::json& json, std::string_view name) {
    const auto value = engine::resources::RequireField<float>(json, name, FILE_NAME, "toast");
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw engine::resources::ContentError(std::string(FILE_NAME), "toast." + std::string(name),
                                              "expected 0 seconds or more");
    return value;
}

// The label CreateUiButton put on the button, when its layout has one.
engine::ui::Text* LabelOf(engine::ui::Button& button, std::string_view name) {
    // Looks the label up by name: a button called "X" has its text in a child called "XLabel". The
    // result is null when there is no such child, and UpdateDialog then leaves that caption out.
    const engine::Transform* label = button.transform().Find(std::string(name) + "Label");
    return label ? label->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

PhoneOverlays::PhoneOverlays(const Parts& parts, const Timing& timing) : _parts(parts), _timing(timing) {}

void PhoneOverlays::Start() {
    // The authored opacities are remembered before any fade writes to the colours; UpdateToast
    // scales these values, so repeated fades don't wear the opacity down.
    if (_parts.toastPanel) _toastAlpha = _parts.toastPanel->color().a;
    if (_parts.toastText) _textAlpha = _parts.toastText->color().a;
    if (_parts.toast) _parts.toast->SetActive(false);
    if (_parts.dialog) _parts.dialog->SetActive(false);
    // Toasts asked for before the overlay came up are old news.
    if (const NativeUtilsPlugin_Desktop* desktop = NativeUtilsPlugin_Desktop::Active())
        _toastsSeen = desktop->toasts().size();
    // The callbacks capture this, so the subscriptions must not outlive the component; Own takes
    // them over for that reason.
    if (_parts.okButton) Own(_parts.okButton->OnClickAsObservable().Subscribe([this](auto&) { Answer(true); }));
    if (_parts.cancelButton)
        Own(_parts.cancelButton->OnClickAsObservable().Subscribe([this](auto&) { Answer(false); }));
}

void PhoneOverlays::Update() {
    UpdateToast();
    UpdateDialog();
}

// Compares the number of recorded toasts with the number already handled. If 2 were handled and
// the record holds 5, the fifth is shown, the count jumps to 5, and the two in between are never
// displayed.
void PhoneOverlays::UpdateToast() {
    if (!_parts.toast) return;
    const NativeUtilsPlugin_Desktop* desktop = NativeUtilsPlugin_Desktop::Active();
    const std::size_t count = desktop ? desktop->toasts().size() : 0;
    // A cleared record starts the count again.
    if (count < _toastsSeen) _toastsSeen = count;
    // The plugin pointer cannot be null in this branch: without a plugin the count is 0, which is
    // never greater than the number seen.
    if (count > _toastsSeen) {
        // Only the newest shows; a newer one replaces the one on screen, as the phone's do.
        const NativeUtilsPlugin_Desktop::ToastRecord& latest = desktop->toasts().back();
        _toastsSeen = count;
        _toastLeft = latest.length == Toast::LENGTH_LONG ? _timing.longSeconds : _timing.shortSeconds;
        if (_parts.toastText) _parts.toastText->setText(latest.text);
        _parts.toast->SetActive(true);
    } else if (_toastLeft > 0.0f) {
        // Unscaled time lets a toast run out even while the game's time scale is 0. The frame that
        // shows a toast takes nothing off its time.
        _toastLeft -= engine::Time::unscaledDeltaTime();
    }
    // Also catches a toast whose configured length is 0: it is activated above and hidden again
    // within the same call.
    if (_toastLeft <= 0.0f) {
        if (_parts.toast->activeSelf()) _parts.toast->SetActive(false);
        return;
    }
    // Full opacity until the last fadeSeconds, then a straight line down to zero. With a fade of
    // 0.5 s and 0.25 s left, the factor is 0.5, so a panel authored at alpha 0.8 is drawn at 0.4.
    // A fade of 0 skips the division and keeps the toast opaque until it vanishes.
    const float fade = _timing.fadeSeconds > 0.0f ? std::clamp(_toastLeft / _timing.fadeSeconds, 0.0f, 1.0f) : 1.0f;
    const auto setAlpha = [](auto* graphic, float alpha) {
        if (!graphic) return;
        engine::Color c = graphic->color();
        c.a = alpha;
        graphic->setColor(c);
    };
    setAlpha(_parts.toastPanel, _toastAlpha * fade);
    setAlpha(_parts.toastText, _textAlpha * fade);
}

// Mirrors the plugin's list of open dialogs: hidden when there is none, otherwise showing the last
// one.
void PhoneOverlays::UpdateDialog() {
    if (!_parts.dialog) return;
    const NativeUtilsPlugin_Desktop* desktop = NativeUtilsPlugin_Desktop::Active();
    if (!desktop || !desktop->hasReviewDialog()) {
        if (_parts.dialog->activeSelf()) _parts.dialog->SetActive(false);
        // Forgetting the shown dialog makes the next one count as new, even if it lands at the
        // same address.
        _shownDialog = nullptr;
        _shownDialogCount = 0;
        return;
    }
    const NativeUtilsPlugin_Desktop::ReviewDialog& top = desktop->reviewDialogs().back();
    // The texts are written only when the top dialog's address or the number of dialogs changes.
    // The stored pointer is just compared here, not followed, since the list may have dropped the
    // dialog since.
    if (_shownDialog != &top || _shownDialogCount != desktop->reviewDialogs().size()) {
        _shownDialog = &top;
        _shownDialogCount = desktop->reviewDialogs().size();
        if (_parts.title) _parts.title->setText(top.title);
        if (_parts.message) _parts.message->setText(top.message);
        if (_parts.okLabel) _parts.okLabel->setText(top.okButton);
        if (_parts.cancelLabel) _parts.cancelLabel->setText(top.cancelButton);
    }
    if (!_parts.dialog->activeSelf()) _parts.dialog->SetActive(true);
}

// Ignores presses while no dialog is on screen. Updating at once, without waiting for the next
// frame, hides the panel or brings up the dialog that is now last, so a second press cannot fall
// on the old text.
void PhoneOverlays::Answer(bool positive) {
    NativeUtilsPlugin_Desktop* desktop = NativeUtilsPlugin_Desktop::Active();
    if (!desktop || !_parts.dialog || !_parts.dialog->activeSelf()) return;
    desktop->AnswerReviewDialog(positive);
    UpdateDialog();
}

bool PhoneOverlays::isToastShown() const {
    return _parts.toast && _parts.toast->activeSelf() && _toastLeft > 0.0f;
}

// The return type is a reference, so the fallback has to be a static string that outlives the
// call. The text of the last toast is still returned after the toast is hidden; isToastShown tells
// whether it is visible.
const std::string& PhoneOverlays::toastText() const {
    static const std::string NONE;
    return _parts.toastText ? _parts.toastText->text() : NONE;
}

bool PhoneOverlays::isDialogShown() const {
    return _parts.dialog && _parts.dialog->activeSelf();
}

PhoneOverlays& BuildPhoneOverlays(engine::Transform& parent) {
    const nlohmann::json& json = engine::resources::Resources::Instance().LoadJson(PHONE_OVERLAYS_LAYOUT);
    const nlohmann::json& canvasJson = LayoutMember(json, "canvas");

    engine::GameObject& root = engine::GameObject::Create("PhoneOverlays", &parent);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.setSortingOrder(engine::resources::OptionalField<int>(canvasJson, "sortingOrder", FILE_NAME, 0, "canvas"));
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler.setUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution(ReadLayoutVec2(canvasJson, "referenceResolution", FILE_NAME, "canvas"));
    scaler.setMatchWidthOrHeight(
        engine::resources::OptionalField<float>(canvasJson, "matchWidthOrHeight", FILE_NAME, 0.0f, "canvas"));

    PhoneOverlays::Parts parts;
    const nlohmann::json& dialogJson = LayoutMember(json, "reviewDialog");
    engine::ui::Image& blocker = CreateUiImage("ReviewDialog", root.transform(), Layout(dialogJson, "blocker"));
    // Stretched after creation so that it fills its parent whatever size the layout gives. The
    // dialog is this whole object, with the panel inside, so switching it on or off covers both.
    engine::ui::RectTransform::On(blocker.gameObject()).Stretch();
    parts.dialog = &blocker.gameObject();
    engine::ui::Image& panel = CreateUiImage("ReviewPanel", blocker.transform(), Layout(dialogJson, "panel"));
    parts.title = &CreateUiText("ReviewTitle", panel.transform(), Layout(dialogJson, "title"));
    parts.message = &CreateUiText("ReviewMessage", panel.transform(), Layout(dialogJson, "message"));
    for (engine::ui::Text* text : {parts.title, parts.message}) text->setRaycastTarget(false);
    parts.okButton = &CreateUiButton(std::string(PhoneOverlaysObjects::OK_BUTTON), panel.transform(),
                                     LayoutMember(dialogJson, "okButton"), FILE_NAME);
    parts.cancelButton = &CreateUiButton(std::string(PhoneOverlaysObjects::CANCEL_BUTTON), panel.transform(),
                                         LayoutMember(dialogJson, "cancelButton"), FILE_NAME);
    // Possible only once the buttons exist, since their labels are created along with them.
    parts.okLabel = LabelOf(*parts.okButton, PhoneOverlaysObjects::OK_BUTTON);
    parts.cancelLabel = LabelOf(*parts.cancelButton, PhoneOverlaysObjects::CANCEL_BUTTON);

    const nlohmann::json& toastJson = LayoutMember(json, "toast");
    engine::ui::Image& toastPanel = CreateUiImage("Toast", root.transform(), Layout(toastJson, "panel"));
    // A toast is for reading only, so neither panel nor text may take taps from the game below.
    toastPanel.setRaycastTarget(false);
    parts.toast = &toastPanel.gameObject();
    parts.toastPanel = &toastPanel;
    parts.toastText = &CreateUiText("ToastText", toastPanel.transform(), Layout(toastJson, "text"));
    parts.toastText->setRaycastTarget(false);

    PhoneOverlays::Timing timing;
    timing.shortSeconds = Seconds(toastJson, "shortSeconds");
    timing.longSeconds = Seconds(toastJson, "longSeconds");
    timing.fadeSeconds = Seconds(toastJson, "fadeSeconds");
    // Added last because the constructor takes the finished parts and timing. A duration that
    // Seconds rejects throws before this point, so no component is added with invalid times.
    return root.AddComponent<PhoneOverlays>(parts, timing);
}

}  // namespace clackway
