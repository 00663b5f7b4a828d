#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/services/ThirdPartySdkSettings.h"

namespace clackway {
namespace {

TEST(ThirdPartySdkSettingsTest, AuthoredSettingsLoad) {
    const auto& settings = ThirdPartySdkSettings::Instance();
    EXPECT_FALSE(settings.adjust().androidAppToken().empty());
    EXPECT_FALSE(settings.adjust().iosAppToken().empty());
    EXPECT_EQ(settings.adjust().AppToken(), settings.adjust().androidAppToken());
    EXPECT_EQ(&settings, &ThirdPartySdkSettings::Instance());
}

TEST(ThirdPartySdkSettingsTest, MalformedSettingsNameTheField) {
    auto& resources = engine::resources::Resources::Instance();
    const auto original = resources.contentDir();
    const auto dir = std::filesystem::temp_directory_path() / "clackway-third-party-sdk-settings-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ThirdPartySdkSettings.json") << R"({"adjust": {"iosAppToken": "x", "androidAppToken": 5}})";
    resources.setContentDir(dir);
    try {
        ThirdPartySdkSettings::Load();
        ADD_FAILURE() << "expected a content error";
    } catch (const engine::resources::ContentError& error) {
        EXPECT_EQ(error.field(), "adjust.androidAppToken");
    }
    resources.setContentDir(original);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace clackway
