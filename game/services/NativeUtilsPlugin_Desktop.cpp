/*
 * Answers the phone services on a desktop from the engine's screen and data folder, the
 * environment and build constants. Overlays are not drawn here: each request is logged and
 * appended to a list that outside code reads through the header's accessors. Review dialogs and
 * alerts stay in their lists until AnswerReviewDialog, DismissReviewDialog or CloseAlert removes
 * them, and a review callback runs only inside AnswerReviewDialog. Store pages and web views share
 * OpenUrl, which records the address before passing it on.
 */
#include "game/services/NativeUtilsPlugin_Desktop.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/Screen.h"

#ifndef CLACKWAY_VERSION
#define CLACKWAY_VERSION "1.0.0"
#endif

namespace clackway {

namespace {

// The language name the system's locale settings name (LC_ALL, LC_MESSAGES, LANG), "English" when unset.
std::string SystemLanguageName() {
    std::string_view locale;
    // The order is the usual locale precedence, LC_ALL overriding the others. A variable set to an
    // empty string counts as unset, so the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt" and "C.UTF-8" gives "C".
    // Without a separator the search returns npos and the whole text is kept, as with "de".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    struct Entry {
        std::string_view code;
        std::string_view name;
    };
    static constexpr Entry LANGUAGES[] = {
        {"en", "English"},    {"C", "English"},     {"POSIX", "English"}, {"de", "German"},    {"fr", "French"},
        {"es", "Spanish"},    {"it", "Italian"},    {"pt", "Portuguese"}, {"nl", "Dutch"},     {"ru", "Russian"},
        {"ja", "Japanese"},   {"ko", "Korean"},     {"zh", "Chinese"},    {"pl", "Polish"},    {"tr", "Turkish"},
        {"sv", "Swedish"},    {"da", "Danish"},     {"fi", "Finnish"},    {"nb", "Norwegian"}, {"cs", "Czech"},
        {"el", "Greek"},      {"hu", "Hungarian"},  {"ar", "Arabic"},     {"he", "Hebrew"},    {"th", "Thai"},
        {"id", "Indonesian"}, {"vi", "Vietnamese"}, {"uk", "Ukrainian"},
    };
    if (code.empty()) return "English";
    // The match is exact and case-sensitive. A code missing from the table, such as "ro", yields
    // "Unknown" and not the "English" of an unset locale.
    for (const Entry& entry : LANGUAGES)
        if (entry.code == code) return std::string(entry.name);
    return "Unknown";
}

}  // namespace

NativeUtilsPlugin_Desktop* NativeUtilsPlugin_Desktop::Active() {
    // plugin() creates a desktop plugin when the slot is empty, so asking for the active one can
    // install it.
    return dynamic_cast<NativeUtilsPlugin_Desktop*>(&NativeUtils::plugin());
}

std::string NativeUtilsPlugin_Desktop::GetDataDirectory() {
    return engine::save::DataFolder::path().string();
}

std::string NativeUtilsPlugin_Desktop::GetCacheDirectory() {
    std::error_code error;
    // The error_code form reports failure without throwing, and the fixed path then takes over.
    // The directory is only named here, not created.
    const auto temp = std::filesystem::temp_directory_path(error);
    return ((error ? std::filesystem::path("/tmp") : temp) / "clackway").string();
}

std::string NativeUtilsPlugin_Desktop::GetVersion() {
    return CLACKWAY_VERSION;
}

std::string NativeUtilsPlugin_Desktop::GetBuildNumber() {
    return CLACKWAY_VERSION;
}

float NativeUtilsPlugin_Desktop::GetWidth() {
    return engine::ui::Screen::width();
}

float NativeUtilsPlugin_Desktop::GetHeight() {
    return engine::ui::Screen::height();
}

void NativeUtilsPlugin_Desktop::ShowWebView(std::string_view url) {
    OpenUrl(url);
}

std::string NativeUtilsPlugin_Desktop::GetLanguage() {
    return SystemLanguageName();
}

void NativeUtilsPlugin_Desktop::OpenReview(std::string_view appId) {
    OpenUrl(StorePageUrl(appId));
}

void NativeUtilsPlugin_Desktop::OpenReviewDialog(std::string_view appId, std::string_view title,
                                                 std::string_view message, std::string_view okButton,
                                                 std::string_view cancelButton, NativeUtils::ReviewCallback callback) {
    engine::Log::Info("[NativeUtils] review dialog \"{}\": \"{}\" [{}] [{}]", title, message, okButton, cancelButton);
    // The record owns copies of the texts, because the views passed in need not outlive this call
    // while the dialog stays open.
    _reviewDialogs.push_back(ReviewDialog{std::string(appId), std::string(title), std::string(message),
                                          std::string(okButton), std::string(cancelButton), std::move(callback)});
}

bool NativeUtilsPlugin_Desktop::AnswerReviewDialog(bool positive) {
    if (_reviewDialogs.empty()) return false;
    // Closed first: the callback may open another dialog.
    ReviewDialog dialog = std::move(_reviewDialogs.back());
    _reviewDialogs.pop_back();
    engine::Log::Info("[NativeUtils] review dialog answered {}", positive ? dialog.okButton : dialog.cancelButton);
    // Goes through the same path as a direct review request, so the store page is already in
    // openedUrls when the callback runs.
    if (positive) OpenReview(dialog.appId);
    if (dialog.callback) dialog.callback(positive);
    return true;
}

bool NativeUtilsPlugin_Desktop::DismissReviewDialog() {
    if (_reviewDialogs.empty()) return false;
    // The callback is destroyed with the record, without being called.
    _reviewDialogs.pop_back();
    engine::Log::Info("[NativeUtils] review dialog dismissed");
    return true;
}

void NativeUtilsPlugin_Desktop::Alert(std::string_view title, std::string_view message) {
    engine::Log::Info("[NativeUtils] alert \"{}\": \"{}\" [OK]", title, message);
    _alerts.push_back(AlertRecord{std::string(title), std::string(message)});
}

bool NativeUtilsPlugin_Desktop::CloseAlert() {
    if (_alerts.empty()) return false;
    // Alerts close from the front, oldest first, whereas review dialogs are taken from the back.
    _alerts.erase(_alerts.begin());
    return true;
}

void NativeUtilsPlugin_Desktop::ShowToast(std::string_view text, std::int32_t length) {
    // Any length other than 1 is logged as short, but the record keeps the number as given.
    engine::Log::Info("[NativeUtils] toast ({}): {}", length == 1 ? "long" : "short", text);
    _toasts.push_back(ToastRecord{std::string(text), length});
}

void NativeUtilsPlugin_Desktop::OpenUrl(std::string_view url) {
    engine::Log::Info("[NativeUtils] open {}", url);
    // Recording comes first and needs no opener, so the list is complete even when none is
    // installed.
    _openedUrls.emplace_back(url);
    if (_urlOpener) _urlOpener(url);
}

float NativeUtilsPlugin_Desktop::GetScale() {
    return engine::ui::Screen::scale();
}

}  // namespace clackway
