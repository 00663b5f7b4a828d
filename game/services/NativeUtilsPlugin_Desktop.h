#pragma once
// The phone services on a desktop build: answers from the engine's own information, has no haptics, and stands
// in for the phone's own overlays: toasts, the review dialog, alerts and opened addresses are logged and kept,
// so tests, an autoplay driver or the window can see them and answer the dialogs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/NativeUtilsPlugin.h"

namespace clackway {

class NativeUtilsPlugin_Desktop final : public NativeUtilsPlugin {
public:
    // A toast as it was asked for.
    struct ToastRecord {
        std::string text;
        std::int32_t length = 0;
    };
    // An open review dialog, waiting for its answer.
    struct ReviewDialog {
        std::string appId;
        std::string title;
        std::string message;
        std::string okButton;
        std::string cancelButton;
        NativeUtils::ReviewCallback callback;
    };
    // An alert as it was asked for.
    struct AlertRecord {
        std::string title;
        std::string message;
    };
    // Hands an address to the system (the window's front end can install one); addresses are always recorded.
    using UrlOpener = std::function<void(std::string_view url)>;

    // The desktop plugin NativeUtils uses now, or null when another plugin is installed.
    static NativeUtilsPlugin_Desktop* Active();

    std::string GetDataDirectory() override;
    std::string GetCacheDirectory() override;
    std::string GetVersion() override;
    std::string GetBuildNumber() override;
    float GetWidth() override;
    float GetHeight() override;
    // The window's display scale (1 headless and on ordinary screens).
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
    bool IsHapticFeedbackSupported() override { return false; }
    void HapticFeedback(NativeUtils::FeedbackType) override {}
    void ShowToast(std::string_view text, std::int32_t length) override;

    // Every toast shown, oldest first.
    const std::vector<ToastRecord>& toasts() const { return _toasts; }
    void ClearToasts() { _toasts.clear(); }

    // The review dialogs open now, the newest (the one on top) last.
    const std::vector<ReviewDialog>& reviewDialogs() const { return _reviewDialogs; }
    bool hasReviewDialog() const { return !_reviewDialogs.empty(); }
    // Presses the top dialog's positive (true) or negative (false) button: the positive one opens the store
    // page before the callback hears true. Answers false when no dialog is open.
    bool AnswerReviewDialog(bool positive);
    // Closes the top dialog without a button (its callback hears nothing); false when none is open.
    bool DismissReviewDialog();

    const std::vector<AlertRecord>& alerts() const { return _alerts; }
    // Closes the oldest alert with its "OK" button; false when none is open.
    bool CloseAlert();

    // Every address opened (store pages and web views), oldest first.
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }
    void setUrlOpener(UrlOpener opener) { _urlOpener = std::move(opener); }

private:
    void OpenUrl(std::string_view url);

    std::vector<ToastRecord> _toasts;
    std::vector<ReviewDialog> _reviewDialogs;
    std::vector<AlertRecord> _alerts;
    std::vector<std::string> _openedUrls;
    UrlOpener _urlOpener;
};

}  // namespace clackway
