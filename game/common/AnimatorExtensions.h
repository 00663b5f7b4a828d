#pragma once
// End-of-animation tests on animators: whether a layer's current state has played to its end, and a shared
// reactive form of that test that the frame loop keeps up to date.
#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace engine::anim {
class Animator;
}

namespace clackway::AnimatorExtensions {

// True when the animator's object is not active in the hierarchy; else whether the normalized time of the layer's
// current state is at least 1.
bool IsEnd(const engine::anim::Animator& animator, int layerIndex);

// IsEnd as a reactive value, evaluated now and then once every frame after the components' Update; it notifies
// only on change and gives new observers the current value at once. All callers for the same animator and layer
// share one property, kept in a map until the animator is destroyed (its observers are then dropped). Needs a
// running Engine.
engine::rx::ReadOnlyReactiveProperty<bool> GetIsEndReactiveProperty(engine::anim::Animator& animator, int layerIndex);

// Entries of the shared map (for tests).
int reactivePropertyCount();

}  // namespace clackway::AnimatorExtensions
