#pragma once
// The continue scene as authored: a canvas over the game, the advert button inside its countdown ring, the
// no-thanks text and the controller, wired in code from content/scenes/continue.json. It is added on top of the
// game scene; its container's parent is the game scene's (the ContinueSettings, the signal bus and the
// ContinueSceneLoader come from the project through it).
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct ContinueSceneObjects {
    // The rewarded-advert button (a Button; pressable while an advert is loaded). Accepts the offer.
    static constexpr std::string_view CONTINUE_BUTTON = "ContinueButton";
    // The countdown ring around it (a filled Image).
    static constexpr std::string_view FRAME_MASK = "FrameMask";
    // The decline text (a Button on the text; hidden for the first second). Rejects the offer.
    static constexpr std::string_view NO_THANKS_TEXT = "NoThanksText";
    // The controller's object.
    static constexpr std::string_view SCENE_LOOP = "ContinueSceneLoop";
};

// The content file of the scene's layout.
inline constexpr std::string_view CONTINUE_SCENE_LAYOUT = "scenes/continue";

void BuildContinueScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
