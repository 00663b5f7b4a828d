#pragma once
// Class-level facade over the phone services the engine does not offer: haptics, toasts, the store review
// prompt, the app's version, display metrics and directories. Every operation forwards to the plugin in use:
// the desktop plugin in this build (made on first use), or whatever a phone build or a test installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace clackway {

class NativeUtilsPlugin;

class NativeUtils {
public:
    // Haptic feedback kinds, as the phone knows them.
    enum class FeedbackType : std::int32_t {
        ImpactLight = 0,
        ImpactMedium = 1,
        ImpactHeavy = 2,
        NotificationSuccess = 3,
        NotificationWarning = 4,
        NotificationError = 5,
        Selection = 6,
    };

    // The review dialog's answer: true for the positive button, false for the negative one.
    using ReviewCallback = std::function<void(bool)>;

    // The application identifier handed to the review operations (the app's package name).
    static std::string applicationIdentifier();

    static std::string GetDataDirectory();
    static std::string GetCacheDirectory();
    // The application's version text (the build's CLACKWAY_VERSION, "1.0.0" when the build names none).
    static std::string GetVersion();
    static std::string GetBuildNumber();
    // Display width and height in density-independent units (pixels on the desktop).
    static float GetWidth();
    static float GetHeight();
    // Pixels per density-independent unit.
    static float GetScale();
    static float GetSafeAreaTop();
    static float GetSafeAreaBottom();
    // Opens the address with the system's URL opener.
    static void ShowWebView(std::string_view url);
    // The system language (a language code on the phone, a language name on the desktop).
    static std::string GetLanguage();
    // Opens the app's store page.
    static void OpenReview();
    // Asks the player for a review; the positive button opens the store page, then callback(true); the
    // negative one calls callback(false); closing it otherwise calls nothing. The callback may be empty.
    static void OpenReviewDialog(std::string_view title, std::string_view message, std::string_view okButton,
                                 std::string_view cancelButton, ReviewCallback callback);
    // A dialog with one "OK" button that only closes it.
    static void Alert(std::string_view title, std::string_view message);
    static bool IsHapticFeedbackSupported();
    static void HapticFeedback(FeedbackType type);
    // A short (0) or long (1) toast message.
    static void ShowToast(std::string_view text, std::int32_t length);

    // The plugin in use, the desktop one made on first use.
    static NativeUtilsPlugin& plugin();
    // Installs another plugin (a phone build, tests); null goes back to a fresh desktop plugin on next use.
    static void SetPlugin(std::unique_ptr<NativeUtilsPlugin> plugin);
    // Drops the plugin in use (tests): the next use makes a fresh desktop plugin.
    static void ResetPlugin();
};

}  // namespace clackway
