#pragma once
// The phone services on an Android phone, through the bridge to its application runtime. Android objects are
// looked up afresh on every call and the API level is read on every use; failures of the runtime surface as the
// bridge's errors.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "game/services/NativeUtilsPlugin.h"
#include "platform/PhoneBridge.h"

namespace clackway {

class NativeUtilsPlugin_Android final : public NativeUtilsPlugin {
public:
    // Hands an address to the phone (the engine's URL opener).
    using UrlOpener = std::function<void(std::string_view url)>;

    // The engine's player class on the phone, whose static field "currentActivity" holds the running activity.
    static constexpr std::string_view PLAYER_CLASS = "org.clackway.engine.PhonePlayer";
    static constexpr std::string_view CURRENT_ACTIVITY_FIELD = "currentActivity";

    // The vibration of each feedback kind, in milliseconds: a one shot, or a waveform alternating off and on.
    struct Vibration {
        enum class Kind : std::int32_t { None, OneShot, Waveform };
        Kind kind = Kind::None;
        std::int64_t oneShot = 0;
        std::span<const std::int64_t> waveform;
    };
    static Vibration VibrationOf(NativeUtils::FeedbackType type);

    NativeUtilsPlugin_Android(platform::PhoneBridge& bridge, UrlOpener openUrl);

    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    std::string GetVersion() override;
    std::string GetBuildNumber() override;
    float GetWidth() override;
    float GetHeight() override;
    float GetScale() override;
    float GetSafeAreaTop() override { return 0.0f; }
    float GetSafeAreaBottom() override { return 0.0f; }
    void ShowWebView(std::string_view url) override;
    std::string GetLanguage() override;
    void OpenReview(std::string_view appId) override;
    void OpenReviewDialog(std::string_view appId, std::string_view title, std::string_view message,
                          std::string_view okButton, std::string_view cancelButton,
                          NativeUtils::ReviewCallback callback) override;
    void Alert(std::string_view title, std::string_view message) override;
    bool IsHapticFeedbackSupported() override { return true; }
    void HapticFeedback(NativeUtils::FeedbackType type) override;
    void ShowToast(std::string_view text, std::int32_t length) override;

private:
    struct DisplayMetrics {
        std::int32_t widthPixels = 0;
        std::int32_t heightPixels = 0;
        float scaledDensity = 1.0f;
    };

    platform::PhoneRef Activity();
    std::int32_t ApiLevel();
    DisplayMetrics ReadDisplayMetrics();
    platform::PhoneRef PackageInfo();
    std::string CanonicalPath(std::string_view directoryMethod);
    platform::PhoneRef Vibrator(platform::PhoneRef activity);
    void VibrateOnce(std::int64_t milliseconds);
    void VibrateWaveform(std::span<const std::int64_t> pattern);
    // A proxy of the dialog click-listener interface that hands `which` to the action.
    platform::PhoneRef ClickListener(std::function<void(std::int32_t which)> action);

    platform::PhoneBridge& _bridge;
    UrlOpener _openUrl;
};

}  // namespace clackway
