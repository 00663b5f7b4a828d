/*
 * Passes the requested feedback type on to TapticEngine unchanged.
 */
#include "game/services/AnimatorHaptic.h"

namespace clackway {

void AnimatorHaptic::Feedback(TapticEngine::FeedbackType type) {
    TapticEngine::Feedback(type);
}

}  // namespace clackway
