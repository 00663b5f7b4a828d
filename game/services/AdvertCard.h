#pragma once
// The simulated advert's own screen. While the ads kit shows a full-screen advert, a card covers the game: it takes
// every tap, says what kind of advert runs and counts down to its end. Its close button ends the advert early (a
// rewarded one then does not pay); a tap anywhere else on it is a click on the advert. A real advert is drawn by its
// SDK outside the game's UI, so the card reads the pointer itself and works while the game's UI is locked. A ring
// around the countdown empties as the advert runs.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class PointerSource;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace platform {
class AdsKit;
}

namespace clackway {

class AdvertCard final : public engine::Component {
public:
    // The card's parts (wired by its layout); all required.
    struct Parts {
        // Shown exactly while an advert is on screen.
        engine::GameObject* card = nullptr;
        engine::ui::Text* title = nullptr;
        engine::ui::Text* countdown = nullptr;
        // A filled image whose fill is the share of the advert still to run.
        engine::ui::Image* countdownRing = nullptr;
        engine::ui::RectTransform* closeButton = nullptr;
        // The tappable advert itself (the card's body).
        engine::ui::RectTransform* body = nullptr;
    };
    // The wording, from the layout: titles per kind, and the countdown with "{}" for the whole seconds left.
    struct Texts {
        std::string interstitialTitle;
        std::string rewardedTitle;
        std::string rewardCountdown;
        std::string closeCountdown;
    };
    // A missing part throws ArgumentError naming it.
    AdvertCard(Parts parts, Texts texts);

    // The kit shown; platform::AdsKit::Instance() unless set (tests).
    void setKit(platform::AdsKit* kit) noexcept { _kit = kit; }
    bool isShown() const noexcept { return _shown; }

    void Awake() override;
    // Taps on the card, read after this frame's input and before the ads kit advances, so a tap that reached the
    // card while its advert ran is the advert's even when the advert ends this frame.
    void Update() override;
    // After the ads kit has advanced (and after a tap has closed the advert): the card follows the advert in the
    // same frame, so no frame shows the card of an ended advert and the next frame's input reaches the scene.
    void LateUpdate() override;

private:
    platform::AdsKit& kit() const;
    const engine::ui::PointerSource* Pointer() const;
    void Refresh(double secondsLeft);
    void FollowPointer();

    Parts _parts;
    Texts _texts;
    platform::AdsKit* _kit = nullptr;
    bool _shown = false;
    std::int64_t _shownSeconds = -1;
    // The seconds left when the card came up: the ring's full length.
    double _showingFor = 0.0;
    // A press that began while the card was up, and where; a finger already down when it came up is ignored
    // until it lifts.
    bool _pressedOnCard = false;
    bool _heldBefore = false;
    glm::vec2 _pressedAt{0.0f};
};

}  // namespace clackway
