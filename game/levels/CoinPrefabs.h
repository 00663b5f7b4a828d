#pragma once
// The coin, key and effect-coin templates as an editor would author them, built from CoinTemplateSettings.
// Coins and keys sit with their pivot on the ground: the root carries the item component, its trigger box and
// the animator, is tagged "Coin" or "Key" and carries IgnoreCrashTag (touching a coin is no crash); its child
// "Model" spins and is what the "Get" state lifts and shrinks away.
#include "engine/core/Prefab.h"

namespace clackway {

class CoinTemplateSettings;

namespace CoinPrefabs {

// "Coin": Coin (the settings' value and effect), a trigger BoxCollider, an Animator with "Idle" and "Get", the
// child "Model" with the mesh renderer and the child "Burst" with the particle system played on pick-up.
engine::Prefab Coin(const CoinTemplateSettings& settings);
// "Key": KeyObject, a trigger BoxCollider, an Animator with "Idle" and "Get", the child "Model".
engine::Prefab Key(const CoinTemplateSettings& settings);
// "EffectCoin": EffectCoin and its mesh renderer on the UI layer, sized in display units.
engine::Prefab EffectCoin(const CoinTemplateSettings& settings);

}  // namespace CoinPrefabs
}  // namespace clackway
