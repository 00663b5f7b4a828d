#pragma once
// The level-failed scene as authored: a canvas over the game with the title and the restart button, wired in code
// from content/scenes/level_failed.json. It is added on top of the game scene; its container's parent is the game
// scene's, which binds the CoinBalanceVO the level started with (the signal bus comes from the project).
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct LevelFailedSceneObjects {
    // The restart button (a Button carrying the RestartButton). Reloads the level once.
    static constexpr std::string_view RESTART_BUTTON = "RestartButton";
};

// The content file of the scene's layout.
inline constexpr std::string_view LEVEL_FAILED_SCENE_LAYOUT = "scenes/level_failed";

void BuildLevelFailedScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
