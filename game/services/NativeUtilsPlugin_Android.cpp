/*
 * Carries out the phone services by naming Android's Java classes and methods to the phone bridge.
 * Operations start from the running activity or a static class, walk to the object they need, and
 * pass answers through As or AsRef, which throw on a wrong kind or a null object. Web addresses go
 * to the URL opener given at construction instead. Where Android changed an interface, the API
 * level picks the old or the new call. Dialog listeners and the toast runnable can run after their
 * method has returned, so they own what they capture, except the bridge, which has to outlive
 * them.
 */
#include "game/services/NativeUtilsPlugin_Android.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace clackway {

using platform::PhoneRef;
using platform::PhoneValue;

namespace {

constexpr std::string_view BUILD_VERSION_CLASS = "android.os.Build$VERSION";
constexpr std::string_view VIBRATION_EFFECT_CLASS = "android.os.VibrationEffect";
constexpr std::string_view CLICK_LISTENER_INTERFACE = "android.content.DialogInterface$OnClickListener";
// The repeat index of a waveform that plays once.
constexpr std::int32_t NO_REPEAT = -1;

// Entries alternate wait and vibrate times. This one waits 0 ms, vibrates 5, pauses 100 and
// vibrates 5: two pulses in 110 ms. VibrationOf returns spans over these arrays, which stay valid
// because namespace-scope constants live for the whole program.
constexpr std::array<std::int64_t, 4> SUCCESS_WAVEFORM{0, 5, 100, 5};
constexpr std::array<std::int64_t, 4> WARNING_WAVEFORM{0, 5, 200, 5};
// Three 5 ms pulses with 50 ms pauses between them, 115 ms in all.
constexpr std::array<std::int64_t, 6> ERROR_WAVEFORM{0, 5, 50, 5, 50, 5};

// The value of the expected kind; a bridge answering another kind is a broken bridge, reported as such.
template <typename T>
T As(PhoneValue value, std::string_view what) {
    // The held kind has to match exactly, with no numeric conversion: a 64-bit integer where T is
    // a 32-bit one ends in the error below. The value is a by-value parameter, so its content can
    // be moved out.
    if (auto* typed = std::get_if<T>(&value)) return std::move(*typed);
    throw engine::InvalidOperationError(fmt::format("phone bridge: unexpected kind of value from {}", what));
}

// Rejects two different answers: one that is no reference fails inside As, and a null reference
// fails here. Callers can then use the result without checking it.
PhoneRef AsRef(PhoneValue value, std::string_view what) {
    PhoneRef ref = As<PhoneRef>(std::move(value), what);
    if (!ref) throw engine::InvalidOperationError(fmt::format("phone bridge: {} answered null", what));
    return ref;
}

}  // namespace

NativeUtilsPlugin_Android::NativeUtilsPlugin_Android(platform::PhoneBridge& bridge, UrlOpener openUrl)
    : _bridge(bridge), _openUrl(std::move(openUrl)) {
    // Checked once here, so ShowWebView, OpenReview and the review dialog's listener can call the
    // opener without testing it.
    if (!_openUrl) throw engine::ArgumentError("openUrl", "the phone plugin needs the engine's URL opener");
}

NativeUtilsPlugin_Android::Vibration NativeUtilsPlugin_Android::VibrationOf(NativeUtils::FeedbackType type) {
    using Type = NativeUtils::FeedbackType;
    using Kind = Vibration::Kind;
    // There is no default case, so compilers that check enum switches can point out a newly added
    // kind. A value outside the enum reaches the last return, whose kind is None, and
    // HapticFeedback then does nothing.
    switch (type) {
        case Type::ImpactLight:
        case Type::Selection:
            return {Kind::OneShot, 1, {}};
        case Type::ImpactMedium:
            return {Kind::OneShot, 5, {}};
        case Type::ImpactHeavy:
            return {Kind::OneShot, 10, {}};
        case Type::NotificationSuccess:
            return {Kind::Waveform, 0, SUCCESS_WAVEFORM};
        case Type::NotificationWarning:
            return {Kind::Waveform, 0, WARNING_WAVEFORM};
        case Type::NotificationError:
            return {Kind::Waveform, 0, ERROR_WAVEFORM};
    }
    return {};
}

PhoneRef NativeUtilsPlugin_Android::Activity() {
    return AsRef(_bridge.GetStatic(PLAYER_CLASS, CURRENT_ACTIVITY_FIELD), "currentActivity");
}

std::int32_t NativeUtilsPlugin_Android::ApiLevel() {
    return As<std::int32_t>(_bridge.GetStatic(BUILD_VERSION_CLASS, "SDK_INT"), "SDK_INT");
}

// The Android metrics object is an output argument: it is created first, filled in by the display,
// and only then read. Reading its fields before the display call would give unfilled values.
NativeUtilsPlugin_Android::DisplayMetrics NativeUtilsPlugin_Android::ReadDisplayMetrics() {
    const PhoneRef activity = Activity();
    const PhoneRef metrics = _bridge.New("android.util.DisplayMetrics");
    const PhoneRef windowManager = AsRef(_bridge.Call(activity, "getWindowManager"), "getWindowManager");
    const PhoneRef display = AsRef(_bridge.Call(windowManager, "getDefaultDisplay"), "getDefaultDisplay");
    const PhoneValue args[] = {metrics};
    // getRealMetrics exists from API level 17 and measures the whole screen, system bars included.
    // Older phones have only getMetrics, and calling the newer name there would fail.
    _bridge.Call(display, ApiLevel() > 16 ? "getRealMetrics" : "getMetrics", args);
    DisplayMetrics result;
    result.widthPixels = As<std::int32_t>(_bridge.Get(metrics, "widthPixels"), "widthPixels");
    result.heightPixels = As<std::int32_t>(_bridge.Get(metrics, "heightPixels"), "heightPixels");
    result.scaledDensity = As<float>(_bridge.Get(metrics, "scaledDensity"), "scaledDensity");
    return result;
}

PhoneRef NativeUtilsPlugin_Android::PackageInfo() {
    const PhoneRef activity = Activity();
    const PhoneRef packageManager = AsRef(_bridge.Call(activity, "getPackageManager"), "getPackageManager");
    std::string packageName = As<std::string>(_bridge.Call(activity, "getPackageName"), "getPackageName");
    // The 0 is the flags argument: no optional sections are requested, and the version name and
    // code are part of the basic answer.
    const PhoneValue args[] = {std::move(packageName), std::int32_t{0}};
    return AsRef(_bridge.Call(packageManager, "getPackageInfo", args), "getPackageInfo");
}

// The named method is called on the activity without arguments and has to return a Java File,
// since getCanonicalPath is called on the result. The name doubles as the label in error messages.
std::string NativeUtilsPlugin_Android::CanonicalPath(std::string_view directoryMethod) {
    const PhoneRef directory = AsRef(_bridge.Call(Activity(), directoryMethod), directoryMethod);
    return As<std::string>(_bridge.Call(directory, "getCanonicalPath"), "getCanonicalPath");
}

std::string NativeUtilsPlugin_Android::GetDataDirectory() {
    return CanonicalPath("getFilesDir");
}

std::string NativeUtilsPlugin_Android::GetCacheDirectory() {
    return CanonicalPath("getCacheDir");
}

std::string NativeUtilsPlugin_Android::GetVersion() {
    return As<std::string>(_bridge.Get(PackageInfo(), "versionName"), "versionName");
}

std::string NativeUtilsPlugin_Android::GetBuildNumber() {
    return std::to_string(As<std::int32_t>(_bridge.Get(PackageInfo(), "versionCode"), "versionCode"));
}

float NativeUtilsPlugin_Android::GetWidth() {
    const DisplayMetrics metrics = ReadDisplayMetrics();
    // Dividing pixels by the scale gives units: 1080 pixels at a scale of 3.0 are 360. Multiplying
    // by GetScale leads back to pixels, so the three methods have to keep using the same density
    // field.
    return static_cast<float>(metrics.widthPixels) / metrics.scaledDensity;
}

float NativeUtilsPlugin_Android::GetHeight() {
    const DisplayMetrics metrics = ReadDisplayMetrics();
    return static_cast<float>(metrics.heightPixels) / metrics.scaledDensity;
}

float NativeUtilsPlugin_Android::GetScale() {
    return ReadDisplayMetrics().scaledDensity;
}

void NativeUtilsPlugin_Android::ShowWebView(std::string_view url) {
    _openUrl(url);
}

std::string NativeUtilsPlugin_Android::GetLanguage() {
    const PhoneRef locale = AsRef(_bridge.CallStatic("java.util.Locale", "getDefault"), "Locale.getDefault");
    return As<std::string>(_bridge.Call(locale, "getLanguage"), "getLanguage");
}

void NativeUtilsPlugin_Android::OpenReview(std::string_view appId) {
    _openUrl(StorePageUrl(appId));
}

// Android calls onClick with the dialog and then the button number, hence the size check and
// args[1]. Other methods called on the proxy are ignored. The empty value is the answer of a
// method that returns nothing.
PhoneRef NativeUtilsPlugin_Android::ClickListener(std::function<void(std::int32_t which)> action) {
    return _bridge.NewProxy(CLICK_LISTENER_INTERFACE,
                            [action = std::move(action)](std::string_view method, platform::PhoneArgs args) {
                                if (method == "onClick" && args.size() >= 2)
                                    action(As<std::int32_t>(args[1], "onClick"));
                                return PhoneValue{};
                            });
}

void NativeUtilsPlugin_Android::OpenReviewDialog(std::string_view appId, std::string_view title,
                                                 std::string_view message, std::string_view okButton,
                                                 std::string_view cancelButton, NativeUtils::ReviewCallback callback) {
    // An alert dialog is attached to an activity's window, so the builder gets the activity and
    // not the application context.
    const PhoneValue activity[] = {Activity()};
    const PhoneRef builder = _bridge.New("android.app.AlertDialog$Builder", activity);
    const PhoneValue titleArgs[] = {std::string(title)};
    _bridge.Call(builder, "setTitle", titleArgs);
    const PhoneValue messageArgs[] = {std::string(message)};
    _bridge.Call(builder, "setMessage", messageArgs);

    // The listeners outlive this call: they hold copies of what they need, not the plugin.
    const PhoneRef positive = ClickListener([openUrl = _openUrl, url = StorePageUrl(appId), callback](std::int32_t) {
        openUrl(url);
        if (callback) callback(true);
    });
    const PhoneRef negative = ClickListener([callback](std::int32_t) {
        if (callback) callback(false);
    });
    const PhoneValue positiveArgs[] = {std::string(okButton), positive};
    _bridge.Call(builder, "setPositiveButton", positiveArgs);
    const PhoneValue negativeArgs[] = {std::string(cancelButton), negative};
    _bridge.Call(builder, "setNegativeButton", negativeArgs);
    // Showing the dialog does not wait for an answer. This method returns and the player's choice
    // arrives later through one of the listeners.
    _bridge.Call(builder, "show");
}

void NativeUtilsPlugin_Android::Alert(std::string_view title, std::string_view message) {
    const PhoneValue activity[] = {Activity()};
    const PhoneRef builder = _bridge.New("android.app.AlertDialog$Builder", activity);
    const PhoneValue titleArgs[] = {std::string(title)};
    _bridge.Call(builder, "setTitle", titleArgs);
    const PhoneValue messageArgs[] = {std::string(message)};
    _bridge.Call(builder, "setMessage", messageArgs);
    // No listener: the button only closes the dialog.
    const PhoneValue buttonArgs[] = {std::string("OK"), PhoneRef{}};
    _bridge.Call(builder, "setPositiveButton", buttonArgs);
    _bridge.Call(builder, "show");
}

PhoneRef NativeUtilsPlugin_Android::Vibrator(PhoneRef activity) {
    // The service name is read from Android's own constant, so the string is not repeated here.
    const PhoneValue service[] = {
        As<std::string>(_bridge.GetStatic("android.content.Context", "VIBRATOR_SERVICE"), "VIBRATOR_SERVICE")};
    return AsRef(_bridge.Call(activity, "getSystemService", service), "getSystemService");
}

void NativeUtilsPlugin_Android::VibrateOnce(std::int64_t milliseconds) {
    const PhoneRef vibrator = Vibrator(Activity());
    // VibrationEffect arrived with API level 26; earlier phones take the duration directly. This
    // is the same boundary as the >= 26 test in VibrateWaveform, so both have to change together.
    if (ApiLevel() > 25) {
        // The default amplitude leaves the strength to the device, and only the duration is chosen
        // here.
        const PhoneValue effectArgs[] = {
            milliseconds,
            As<std::int32_t>(_bridge.GetStatic(VIBRATION_EFFECT_CLASS, "DEFAULT_AMPLITUDE"), "DEFAULT_AMPLITUDE")};
        const PhoneValue effect[] = {
            AsRef(_bridge.CallStatic(VIBRATION_EFFECT_CLASS, "createOneShot", effectArgs), "createOneShot")};
        _bridge.Call(vibrator, "vibrate", effect);
    } else {
        const PhoneValue args[] = {milliseconds};
        _bridge.Call(vibrator, "vibrate", args);
    }
}

void NativeUtilsPlugin_Android::VibrateWaveform(std::span<const std::int64_t> pattern) {
    const PhoneRef vibrator = Vibrator(Activity());
    // The two arguments serve both branches: createWaveform and the older vibrate each take the
    // timings and then the repeat index. The span is copied into a vector, so the bridge value
    // owns its timings.
    const PhoneValue args[] = {std::vector<std::int64_t>(pattern.begin(), pattern.end()), NO_REPEAT};
    if (ApiLevel() >= 26) {
        // The raw call spells out the Java signature, a long array and an int returning a
        // VibrationEffect. That selects this overload over the one that also takes amplitudes.
        const PhoneValue effect[] = {AsRef(
            _bridge.CallStaticRaw(VIBRATION_EFFECT_CLASS, "createWaveform", "([JI)Landroid/os/VibrationEffect;", args),
            "createWaveform")};
        // vibrate is overloaded as well, so the signature names the version taking a single effect
        // and returning nothing.
        _bridge.CallRaw(vibrator, "vibrate", "(Landroid/os/VibrationEffect;)V", effect);
    } else {
        _bridge.Call(vibrator, "vibrate", args);
    }
}

void NativeUtilsPlugin_Android::HapticFeedback(NativeUtils::FeedbackType type) {
    const Vibration vibration = VibrationOf(type);
    switch (vibration.kind) {
        case Vibration::Kind::OneShot:
            VibrateOnce(vibration.oneShot);
            break;
        case Vibration::Kind::Waveform:
            VibrateWaveform(vibration.waveform);
            break;
        case Vibration::Kind::None:
            break;
    }
}

void NativeUtilsPlugin_Android::ShowToast(std::string_view text, std::int32_t length) {
    const PhoneRef activity = Activity();
    // Built on the user-interface thread, when the activity runs the runnable.
    const PhoneValue runnable[] = {_bridge.NewRunnable([bridge = &_bridge, activity, text = std::string(text), length] {
        const PhoneRef context = AsRef(bridge->Call(activity, "getApplicationContext"), "getApplicationContext");
        const PhoneValue stringArgs[] = {text};
        const PhoneRef string = bridge->New("java.lang.String", stringArgs);
        const PhoneValue makeTextArgs[] = {context, string, length};
        const PhoneRef toast = AsRef(bridge->CallStatic("android.widget.Toast", "makeText", makeTextArgs), "makeText");
        bridge->Call(toast, "show");
    })};
    // Android runs the runnable at once when already on the user-interface thread and queues it
    // otherwise, so the toast may appear after ShowToast has returned.
    _bridge.Call(activity, "runOnUiThread", runnable);
}

}  // namespace clackway
