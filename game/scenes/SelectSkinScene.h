#pragma once
// The skin shop as authored: its canvas (scaled for the phone's shape), the background, the swipable strip holding
// the three pages, the back and paging buttons, the page dots, the coin counter and coin effect, and the templates
// of the pages and cells, wired in code from content/scenes/select_skin.json. It is loaded as the only scene and
// uses the application's event system.
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct SelectSkinSceneObjects {
    // Back to the game (a Button).
    static constexpr std::string_view BACK_BUTTON = "BackButton";
    // One page left and right (Buttons).
    static constexpr std::string_view LEFT_BUTTON = "LeftButton";
    static constexpr std::string_view RIGHT_BUTTON = "RightButton";
    // The strip that follows drags (a SwipablePanel).
    static constexpr std::string_view SWIPABLE_PANEL = "SwipablePanel";
    // The coin page's buy button and coin-advert button, and the reward page's advert button (Buttons).
    static constexpr std::string_view UNLOCK_BUTTON = "UnlockByCoinButton";
    static constexpr std::string_view COIN_AD_BUTTON = "CoinAdButton";
    static constexpr std::string_view REWARD_AD_BUTTON = "RewardAdButton";
    // The labels that say a page has nothing left to win.
    static constexpr std::string_view COIN_SOLD_OUT_LABEL = "CoinSoldOutLabel";
    static constexpr std::string_view REWARD_SOLD_OUT_LABEL = "RewardSoldOutLabel";
    // The coin counter (a CoinText).
    static constexpr std::string_view COIN_TEXT = "CoinText";
    // The controller's object (a SelectSkinController).
    static constexpr std::string_view CONTROLLER = "SelectSkinController";
};

// The content file of the scene's layout and tuning.
inline constexpr std::string_view SELECT_SKIN_SCENE_LAYOUT = "scenes/select_skin";

void BuildSelectSkinScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
