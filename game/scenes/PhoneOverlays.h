#pragma once
// The phone's own overlays, drawn by the game where the system has none (the desktop): the latest toast in a pill
// near the bottom for its short or long while, fading out, and the review dialog on top of everything with its
// title, message and two buttons that answer it. It reads what the desktop plugin keeps and lives under the
// application's own object, above every scene. Layout and timing come from content/scenes/phone_overlays.json.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace clackway {

// The content file of the overlays' layout and timing.
inline constexpr std::string_view PHONE_OVERLAYS_LAYOUT = "scenes/phone_overlays";

// Stable names of the dialog's buttons, for tests and the window's drivers.
struct PhoneOverlaysObjects {
    static constexpr std::string_view OK_BUTTON = "ReviewOkButton";
    static constexpr std::string_view CANCEL_BUTTON = "ReviewCancelButton";
};

class PhoneOverlays final : public engine::Component {
public:
    // The objects it shows, hides and fills.
    struct Parts {
        engine::GameObject* toast = nullptr;
        engine::ui::Image* toastPanel = nullptr;
        engine::ui::Text* toastText = nullptr;
        engine::GameObject* dialog = nullptr;
        engine::ui::Text* title = nullptr;
        engine::ui::Text* message = nullptr;
        engine::ui::Button* okButton = nullptr;
        engine::ui::Text* okLabel = nullptr;
        engine::ui::Button* cancelButton = nullptr;
        engine::ui::Text* cancelLabel = nullptr;
    };
    // Seconds a short and a long toast stay, and of the fade at their end (real time).
    struct Timing {
        float shortSeconds = 2.0f;
        float longSeconds = 3.5f;
        float fadeSeconds = 0.3f;
    };

    PhoneOverlays(const Parts& parts, const Timing& timing);

    void Start() override;
    void Update() override;

    // Whether a toast is on screen, and its text.
    bool isToastShown() const;
    const std::string& toastText() const;
    bool isDialogShown() const;

private:
    void UpdateToast();
    void UpdateDialog();
    void Answer(bool positive);

    Parts _parts;
    Timing _timing;
    std::size_t _toastsSeen = 0;
    float _toastLeft = 0.0f;
    float _toastAlpha = 1.0f;
    float _textAlpha = 1.0f;
    // The dialog shown, to refill the texts only when another one comes on top.
    const void* _shownDialog = nullptr;
    std::size_t _shownDialogCount = 0;
};

// Builds the overlays under parent; a missing or malformed layout field throws ContentError naming it.
PhoneOverlays& BuildPhoneOverlays(engine::Transform& parent);

}  // namespace clackway
