/*
 * Forwards phone-service calls to one plugin object kept in a single process-wide slot. Reading
 * the slot through plugin() fills it with a desktop plugin when it is empty, so the forwarding
 * methods need no null check, and SetPlugin replaces whatever is there. The review calls also
 * supply the application identifier, which callers do not pass themselves.
 */
#include "game/services/NativeUtils.h"

#include <utility>

#include "game/services/NativeUtilsPlugin.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"

#ifndef CLACKWAY_APP_ID
#define CLACKWAY_APP_ID "com.clackway.game"
#endif

namespace clackway {

namespace {
// A function-local static is built on first call, so the slot also works when another file's
// static initialiser reaches it first.
std::unique_ptr<NativeUtilsPlugin>& PluginSlot() {
    static std::unique_ptr<NativeUtilsPlugin> plugin;
    return plugin;
}
}  // namespace

NativeUtilsPlugin& NativeUtils::plugin() {
    auto& slot = PluginSlot();
    // The returned reference is good only until SetPlugin or ResetPlugin runs, so fetch it anew
    // for each use.
    if (!slot) slot = std::make_unique<NativeUtilsPlugin_Desktop>();
    return *slot;
}

void NativeUtils::SetPlugin(std::unique_ptr<NativeUtilsPlugin> plugin) {
    // The assignment destroys the previous plugin, along with the toasts, dialogs and other
    // records a desktop plugin has kept.
    PluginSlot() = std::move(plugin);
}

void NativeUtils::ResetPlugin() {
    SetPlugin(nullptr);
}

std::string NativeUtils::applicationIdentifier() {
    return CLACKWAY_APP_ID;
}

std::string NativeUtils::GetDataDirectory() {
    return plugin().GetDataDirectory();
}
std::string NativeUtils::GetCacheDirectory() {
    return plugin().GetCacheDirectory();
}
std::string NativeUtils::GetVersion() {
    return plugin().GetVersion();
}
std::string NativeUtils::GetBuildNumber() {
    return plugin().GetBuildNumber();
}
float NativeUtils::GetWidth() {
    return plugin().GetWidth();
}
float NativeUtils::GetHeight() {
    return plugin().GetHeight();
}
float NativeUtils::GetScale() {
    return plugin().GetScale();
}
float NativeUtils::GetSafeAreaTop() {
    return plugin().GetSafeAreaTop();
}
float NativeUtils::GetSafeAreaBottom() {
    return plugin().GetSafeAreaBottom();
}
void NativeUtils::ShowWebView(std::string_view url) {
    plugin().ShowWebView(url);
}
std::string NativeUtils::GetLanguage() {
    return plugin().GetLanguage();
}
void NativeUtils::OpenReview() {
    plugin().OpenReview(applicationIdentifier());
}

void NativeUtils::OpenReviewDialog(std::string_view title, std::string_view message, std::string_view okButton,
                                   std::string_view cancelButton, ReviewCallback callback) {
    plugin().OpenReviewDialog(applicationIdentifier(), title, message, okButton, cancelButton, std::move(callback));
}

void NativeUtils::Alert(std::string_view title, std::string_view message) {
    plugin().Alert(title, message);
}
bool NativeUtils::IsHapticFeedbackSupported() {
    return plugin().IsHapticFeedbackSupported();
}
void NativeUtils::HapticFeedback(FeedbackType type) {
    plugin().HapticFeedback(type);
}
void NativeUtils::ShowToast(std::string_view text, std::int32_t length) {
    plugin().ShowToast(text, length);
}

// The identifier is appended without percent-encoding, which suits package names: they hold only
// letters, digits, underscores and dots.
std::string NativeUtilsPlugin::StorePageUrl(std::string_view appId) {
    std::string url = "https://play.google.com/store/apps/details?id=";
    url += appId;
    return url;
}

}  // namespace clackway
