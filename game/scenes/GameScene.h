#pragma once
// The game scene as authored: the stage parent, the player, the camera rig with its effect and background
// cameras, the path line, the HUD (header, level number, coin counter, key slots, tutorial, tap-to-topple prompt)
// over the steering input, the goal, the evaluator and the run loop, with its installers in order.
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps or looks for.
struct GameSceneObjects {
    // The full-screen steering input under the HUD.
    static constexpr std::string_view INPUT = "Input";
    // The tap-to-topple prompt and its tappable area.
    static constexpr std::string_view TAP_TO_DEFEAT = "TapToDefeat";
    static constexpr std::string_view TAP_TO_DEFEAT_AREA = "TapToDefeatArea";
    // The header's skin-shop button.
    static constexpr std::string_view SKIN_BUTTON = "SkinButton";
    // The run loop's object.
    static constexpr std::string_view SCENE_LOOP = "GameSceneLoop";
};

// The content file of the scene's layout and tuning.
inline constexpr std::string_view GAME_SCENE_LAYOUT = "scenes/game";

void BuildGameScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
