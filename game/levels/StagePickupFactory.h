#pragma once
// Stage coins from the game scene's Coin::Factory and keys from the key template, each copy injected from the
// container and tagged so the stage builder finds it.
#include <optional>

#include "engine/core/Prefab.h"
#include "game/levels/Coin.h"
#include "game/levels/IStagePickupFactory.h"

namespace engine::di {
class Container;
}

namespace clackway {

class StagePickupFactory final : public IStagePickupFactory {
public:
    // Without a coin factory or a key template that kind of pickup is not made (and a warning says so).
    StagePickupFactory(engine::di::Container& container, Coin::Factory* coins,
                       std::optional<engine::Prefab> keyTemplate);

    engine::GameObject* CreateCoin(engine::Transform& parent, glm::vec3 localPosition, std::int32_t value) override;
    engine::GameObject* CreateKey(engine::Transform& parent, glm::vec3 localPosition) override;

private:
    engine::di::Container& _container;
    Coin::Factory* _coins;
    std::optional<engine::Prefab> _keyTemplate;
};

}  // namespace clackway
