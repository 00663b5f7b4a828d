#pragma once
// The domino and scaffold templates as an editor would author them, built from DominoTemplateSettings, and the
// physics layer settings that let scaffolds hold up pieces and nothing else.
#include "engine/core/Prefab.h"

namespace engine::physics {
class PhysicsSystem;
}

namespace clackway {

class DominoTemplateSettings;

namespace DominoPrefabs {

// "Domino": the root (pivot at the middle of the base) carries Domino, DominoPutAnimator and the put animator
// (states "Idle", "Normal", "Perfect"); its child "Body" carries the rigid body, the box collider with DominoTag
// and the TopplingDetector, the skin container "Skin" with its "DefaultSkin", the points "Top", "Center",
// "Bottom", and the inactive "BackArrow" with a "Poke" state.
engine::Prefab Piece(const DominoTemplateSettings& settings);
// "DominoScaffold": a plate whose top is at the piece's base, on the DominoScaffold layer.
engine::Prefab Scaffold(const DominoTemplateSettings& settings);
// Scaffolds collide with dominoes only.
void ConfigureLayers(engine::physics::PhysicsSystem& physics);

}  // namespace DominoPrefabs
}  // namespace clackway
