#pragma once
// The chest room as authored: a canvas over the game with the target prize icon, the coin counter, six key slots
// (three shown until a doubled reward), nine chests with their timelines, the control switch (tap hint, key
// advert button, next button), the cancel button, the prize dialog and the coin burst, wired in code from
// content/scenes/scratch.json. It is added on top of the game scene; its container's parent is the game scene's
// (the save records, the catalogue, the ScratchSceneLoader, analytics and remote configuration come from the
// project through it).
#include <string>
#include <string_view>

namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Stable names of the objects a player (or the autoplay driver) taps.
struct ScratchSceneObjects {
    // The chests, "Chest_0" to "Chest_8" (Buttons; a closed chest opens with a key).
    static constexpr std::string_view CHEST_PREFIX = "Chest_";
    // The key advert button, shown when the keys are gone (a Button; "Group_Waiting" shows while no advert is ready).
    static constexpr std::string_view REWARD_BUTTON = "RewardButton";
    // Leaves the room; shown a few seconds after the keys are gone.
    static constexpr std::string_view CANCEL_BUTTON = "CancelButton";
    // Leaves the room; shown once all nine chests are open.
    static constexpr std::string_view NEXT_BUTTON = "NextButton";
    // Closes the prize dialog that a won skin opens.
    static constexpr std::string_view DIALOG_CLOSE_BUTTON = "DialogCloseButton";
    // The prize dialog.
    static constexpr std::string_view PRIZE_DIALOG = "PrizeDialog";
    // The key slots, "KeySlot_0" to "KeySlot_5".
    static constexpr std::string_view KEY_SLOT_PREFIX = "KeySlot_";
    // The controller's object.
    static constexpr std::string_view CONTROLLER = "ScratchController";

    static std::string Chest(int index) { return std::string(CHEST_PREFIX) + std::to_string(index); }
    static std::string KeySlot(int index) { return std::string(KEY_SLOT_PREFIX) + std::to_string(index); }
};

// The content file of the scene's layout and tuning.
inline constexpr std::string_view SCRATCH_SCENE_LAYOUT = "scenes/scratch";

void BuildScratchScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
