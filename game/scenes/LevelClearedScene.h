#pragma once
// The level-cleared scene as authored: its canvas with the result texts, the skin-point panel, the coin group,
// the claim button and the hand-over text, the two particle effects and the controller, wired in code from
// content/scenes/level_cleared.json. It is added on top of the game scene; its container's parent is the game
// scene's (the level, the applied skin, the theme, the optional SkinPointVO) and the load's extra bindings give
// the collected CoinBalanceVO, the SkinPointDiffVO and, when the claim is offered, EnableClaimButtonVO.
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct LevelClearedSceneObjects {
    // The rewarded coin claim (a Button; pressable while an advert is ready).
    static constexpr std::string_view CLAIM_BUTTON = "ClaimButton";
    // The hand-over text ("TAP TO NEXT" when no claim is offered), shown 1 s after the results.
    static constexpr std::string_view TAP_TO_NEXT_TEXT = "TapToNextText";
    // The controller's object.
    static constexpr std::string_view SCENE_LOOP = "LevelClearedSceneLoop";
};

// The content file of the scene's layout and tuning.
inline constexpr std::string_view LEVEL_CLEARED_SCENE_LAYOUT = "scenes/level_cleared";

void BuildLevelClearedScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
