#include "game/services/ThirdPartySdkSettings.h"

#include "engine/resources/ResourcesJson.h"

namespace clackway {

const ThirdPartySdkSettings& ThirdPartySdkSettings::Instance() {
    // A copy, so that moving the resources to another folder cannot leave it dangling.
    static const ThirdPartySdkSettings instance = Load();
    return instance;
}

ThirdPartySdkSettings ThirdPartySdkSettings::Load(std::string_view path) {
    auto& resources = engine::resources::Resources::Instance();
    const nlohmann::json& json = resources.LoadJson(path);
    const std::string file = resources.Resolve(path).string();
    const nlohmann::json adjust = engine::resources::RequireField<nlohmann::json>(json, "adjust", file);
    return ThirdPartySdkSettings(
        Adjust(engine::resources::RequireField<std::string>(adjust, "iosAppToken", file, "adjust"),
               engine::resources::RequireField<std::string>(adjust, "androidAppToken", file, "adjust")));
}

}  // namespace clackway
