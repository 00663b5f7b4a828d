#pragma once
// The new-skin scene as authored: a canvas that covers what lies below, the title, the advert button and the
// no-thanks text, the place where the offered skin's model stands, the installer and the controller, wired in
// code from content/scenes/new_skin.json. It is added on top of the game scene; the load's extra bindings give
// the SkinMasterVO to offer (without one the default model is shown).
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct NewSkinSceneObjects {
    // The rewarded-advert button that grants the skin (a Button; pressable while an advert is ready).
    static constexpr std::string_view AD_BUTTON = "AdButton";
    // The decline text, shown after the delay of the layout.
    static constexpr std::string_view NO_THANKS_TEXT = "NoThanksText";
    // Where the shown model is placed.
    static constexpr std::string_view SKIN_PARENT = "SkinParent";
    // The controller's object.
    static constexpr std::string_view SCENE_LOOP = "NewSkinSceneLoop";
};

// The content file of the scene's layout and tuning.
inline constexpr std::string_view NEW_SKIN_SCENE_LAYOUT = "scenes/new_skin";

void BuildNewSkinScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
