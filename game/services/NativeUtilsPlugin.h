#pragma once
// One implementation of the phone services behind NativeUtils.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/NativeUtils.h"

namespace clackway {

class NativeUtilsPlugin {
public:
    virtual ~NativeUtilsPlugin() = default;

    virtual std::string GetDataDirectory() = 0;
    virtual std::string GetCacheDirectory() = 0;
    virtual std::string GetVersion() = 0;
    virtual std::string GetBuildNumber() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual float GetScale() = 0;
    virtual float GetSafeAreaTop() = 0;
    virtual float GetSafeAreaBottom() = 0;
    virtual void ShowWebView(std::string_view url) = 0;
    virtual std::string GetLanguage() = 0;
    // Opens the store page of the app with this identifier.
    virtual void OpenReview(std::string_view appId) = 0;
    virtual void OpenReviewDialog(std::string_view appId, std::string_view title, std::string_view message,
                                  std::string_view okButton, std::string_view cancelButton,
                                  NativeUtils::ReviewCallback callback) = 0;
    virtual void Alert(std::string_view title, std::string_view message) = 0;
    virtual bool IsHapticFeedbackSupported() = 0;
    virtual void HapticFeedback(NativeUtils::FeedbackType type) = 0;
    // Shows a toast of the given length (Toast::LENGTH_SHORT or LENGTH_LONG).
    virtual void ShowToast(std::string_view text, std::int32_t length) = 0;

    // The store's web page of the app: the details page with the query key "id".
    static std::string StorePageUrl(std::string_view appId);
};

}  // namespace clackway
