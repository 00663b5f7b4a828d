#pragma once
// The game's haptics: a switch (on at start; the HUD's haptics toggle writes it) and the feedback kinds, played
// through NativeUtils only where the device supports haptics.
#include <cstdint>
#include <functional>

#include "game/services/NativeUtils.h"

namespace clackway {

class TapticEngine {
public:
    // The same members and values as NativeUtils::FeedbackType.
    enum class FeedbackType : std::int32_t {
        ImpactLight = 0,
        ImpactMedium = 1,
        ImpactHeavy = 2,
        NotificationSuccess = 3,
        NotificationWarning = 4,
        NotificationError = 5,
        Selection = 6,
    };

    // The haptics switch.
    static bool enabled();
    static void setEnabled(bool enabled);
    static bool isSupported();
    // Plays the feedback when supported and enabled; otherwise nothing.
    static void Feedback(FeedbackType type);
    // Hears every feedback played while the switch is on, whether or not the device vibrates: the desktop's
    // sound plays clicks for them. One listener at a time; an empty one removes it.
    using Listener = std::function<void(FeedbackType)>;
    static void setListener(Listener listener);
    // The NativeUtils kind of the same name.
    static NativeUtils::FeedbackType ToNative(FeedbackType type);
    // Back to the start state, haptics on (tests).
    static void Reset() { setEnabled(true); }
};

}  // namespace clackway
