#pragma once
// The game scene's own bindings, run after the level, theme, skin, player-settings, domino and effect installers:
// the raw steering input, the floating-start steering input made from it, the player, the coin factory, the goal,
// the evaluator and, last, the game-scope signal handlers.
#include <optional>

#include "engine/core/Prefab.h"
#include "engine/di/MonoInstaller.h"

namespace clackway {

class Evaluator;
class Goal;
class ObservableCanvasInput;
class PlayerFacade;

class GameSceneInstaller : public engine::di::MonoInstaller {
public:
    // What an editor would have set on the installer. The player is the scene's copy of the player template,
    // already placed under the player parent.
    struct References {
        ObservableCanvasInput* input = nullptr;
        PlayerFacade* player = nullptr;
        engine::Prefab coinTemplate;
        // Where coins made by the factory go (null: the stage builder's parent of choice).
        engine::Transform* coinParent = nullptr;
        engine::Prefab goalTemplate;
        engine::Transform* goalParent = nullptr;
        Evaluator* evaluator = nullptr;
    };

    void SetReferences(References references) { _refs = std::move(references); }
    void InstallBindings(engine::di::Container& container) override;

private:
    References _refs;
};

}  // namespace clackway
