#include "game/services/ThirdPartySdkSettings.h"

#include <string>
#include <utility>

#include "engine/resources/ResourcesJson.h"

namespace clackway {

const ThirdPartySdkSettings& ThirdPartySdkSettings::Instance() {
    // A copy, so that moving the resources to another folder cannot leave it dangling.
    static const ThirdPartySdkSettings instance = Load();
    return instance;
}

namespace {

// An app token the SDK would be started with: an empty one would start it unable to report anything.
std::string RequireToken(const nlohmann::json& adjust, std::string_view name, const std::string& file) {
    std::string token = engine::resources::RequireField<std::string>(adjust, name, file, "adjust");
    if (token.empty())
        throw engine::resources::ContentError(file, "adjust." + std::string(name), "an app token cannot be empty");
    return token;
}

}  // namespace

ThirdPartySdkSettings ThirdPartySdkSettings::Load(std::string_view path) {
    auto& resources = engine::resources::Resources::Instance();
    const nlohmann::json& json = resources.LoadJson(path);
    const std::string file = resources.Resolve(path).string();
    const nlohmann::json adjust = engine::resources::RequireField<nlohmann::json>(json, "adjust", file);
    // Read one after the other (argument order is unspecified), so the first faulty token is the one reported.
    std::string iosAppToken = RequireToken(adjust, "iosAppToken", file);
    std::string androidAppToken = RequireToken(adjust, "androidAppToken", file);
    return ThirdPartySdkSettings(Adjust(std::move(iosAppToken), std::move(androidAppToken)));
}

}  // namespace clackway
