#pragma once
// The third-party SDK settings authored in content ("ThirdPartySdkSettings"): the attribution SDK's app tokens.
// Loaded on first use and kept for the process.
#include <string>
#include <string_view>
#include <utility>

namespace clackway {

class ThirdPartySdkSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "ThirdPartySdkSettings";

    // The attribution SDK's app tokens per store.
    class Adjust {
    public:
        Adjust(std::string iosAppToken, std::string androidAppToken)
            : _iosAppToken(std::move(iosAppToken)), _androidAppToken(std::move(androidAppToken)) {}
        const std::string& iosAppToken() const { return _iosAppToken; }
        const std::string& androidAppToken() const { return _androidAppToken; }
        // The token this build uses: the Android one.
        const std::string& AppToken() const { return _androidAppToken; }

    private:
        std::string _iosAppToken;
        std::string _androidAppToken;
    };

    explicit ThirdPartySdkSettings(Adjust adjust) : _adjust(std::move(adjust)) {}

    // The settings from the content folder; throws engine::resources::ContentError naming the file and the field
    // when they are missing or malformed, an empty token included (a later call tries again).
    static const ThirdPartySdkSettings& Instance();
    // Reads the settings from the given resource path of the process-wide resources.
    static ThirdPartySdkSettings Load(std::string_view path = RESOURCE_PATH);

    const Adjust& adjust() const { return _adjust; }

private:
    Adjust _adjust;
};

}  // namespace clackway
