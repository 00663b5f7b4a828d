#pragma once
// Haptics triggered from animations: its operation is bound to animation events of the object's animator.
#include "engine/core/Component.h"
#include "game/services/TapticEngine.h"

namespace clackway {

class AnimatorHaptic : public engine::Component {
public:
    // Plays the feedback through TapticEngine (nothing when haptics are off or unsupported).
    void Feedback(TapticEngine::FeedbackType type);
};

}  // namespace clackway
