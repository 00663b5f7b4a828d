#pragma once
// Puts pieces down for the player: a piece from the pool with its material and skin, and a scaffold under it
// that lets go once the piece has come to rest and then starts to topple. Everything it put is returned to the
// pools when the putter is destroyed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/di/Injectable.h"
#include "engine/rx/CompositeSubscription.h"
#include "game/player/Domino.h"
#include "game/player/DominoScaffold.h"
#include "game/player/DominoSkin.h"

namespace engine {
class Material;
}

namespace clackway {

class DominoPutter : public engine::Component, public engine::di::Injectable {
public:
    // Takes the domino and scaffold factories, and the skin factory when one is bound.
    void Inject(engine::di::Container& container) override;

    // A piece at the local pose under the domino parent (and its scaffold at the same pose), with the material and,
    // when a skin factory is present, a copy of its current model.
    Domino& Put(glm::vec3 position, const glm::quat& rotation, std::shared_ptr<engine::Material> material);

    void OnDestroy() override;

private:
    Domino::Factory* _dominoFactory = nullptr;
    DominoSkin::Factory* _skinFactory = nullptr;
    DominoScaffold::Factory* _scaffoldFactory = nullptr;
    std::vector<engine::Weak<Domino>> _dominoes;
    std::vector<engine::Weak<DominoScaffold>> _scaffolds;
    engine::rx::CompositeSubscription _releases;
};

}  // namespace clackway
