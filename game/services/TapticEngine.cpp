/*
 * Sends each feedback first to an optional listener and then to the native plugin, with one
 * process-wide switch checked ahead of both. The switch and the listener live in function-local
 * statics, created on first use, so they are usable even while other static objects are still
 * being initialised.
 */
#include "game/services/TapticEngine.h"

namespace clackway {

namespace {
bool& EnabledFlag() {
    static bool enabled = true;
    return enabled;
}
TapticEngine::Listener& ListenerSlot() {
    static TapticEngine::Listener listener;
    return listener;
}
}  // namespace

bool TapticEngine::enabled() {
    return EnabledFlag();
}

void TapticEngine::setEnabled(bool enabled) {
    EnabledFlag() = enabled;
}

bool TapticEngine::isSupported() {
    return NativeUtils::IsHapticFeedbackSupported();
}

NativeUtils::FeedbackType TapticEngine::ToNative(FeedbackType type) {
    using Native = NativeUtils::FeedbackType;
    // Kinds are matched by name, so the two enums need not share numbers here; leaving out a
    // default lets a compiler warn when a new kind is not handled.
    switch (type) {
        case FeedbackType::ImpactLight:
            return Native::ImpactLight;
        case FeedbackType::ImpactMedium:
            return Native::ImpactMedium;
        case FeedbackType::ImpactHeavy:
            return Native::ImpactHeavy;
        case FeedbackType::NotificationSuccess:
            return Native::NotificationSuccess;
        case FeedbackType::NotificationWarning:
            return Native::NotificationWarning;
        case FeedbackType::NotificationError:
            return Native::NotificationError;
        case FeedbackType::Selection:
            return Native::Selection;
    }
    // Any other value passes through; the plugins play nothing for it.
    return static_cast<Native>(type);
}

void TapticEngine::setListener(Listener listener) {
    ListenerSlot() = std::move(listener);
}

void TapticEngine::Feedback(FeedbackType type) {
    if (!enabled()) return;
    // An empty std::function tests false and is skipped, since calling it would throw. The
    // reference is to the slot itself, so a listener must not replace itself while it runs.
    if (const Listener& listener = ListenerSlot()) listener(type);
    if (!isSupported()) return;
    NativeUtils::HapticFeedback(ToNative(type));
}

}  // namespace clackway
