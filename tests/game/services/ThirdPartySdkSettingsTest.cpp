/*
 * Loads the settings of third-party services, first from the authored content and then from broken
 * files in a temporary directory. Each broken file must raise a content error that names the exact
 * field. The content directory is shared by the whole process, so it is redirected for the test
 * and put back at the end.
 */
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
    // On the platform running this test the token in use is the Android one.
    EXPECT_EQ(settings.adjust().AppToken(), settings.adjust().androidAppToken());
    EXPECT_EQ(&settings, &ThirdPartySdkSettings::Instance());
}

TEST(ThirdPartySdkSettingsTest, MalformedSettingsNameTheField) {
    auto& resources = engine::resources::Resources::Instance();
    const auto original = resources.contentDir();
    const auto dir = std::filesystem::temp_directory_path() / "clackway-third-party-sdk-settings-test";
    std::filesystem::create_directories(dir);
    resources.setContentDir(dir);
    // The rows cover a wrong type, an empty text and a missing key. When both tokens are empty the
    // iOS one is named, so it is checked first.
    const struct {
        const char* adjust;
        const char* field;
    } cases[] = {
        {R"({"iosAppToken": "x", "androidAppToken": 5})", "adjust.androidAppToken"},
        {R"({"iosAppToken": "x", "androidAppToken": ""})", "adjust.androidAppToken"},
        {R"({"iosAppToken": "", "androidAppToken": ""})", "adjust.iosAppToken"},
        {R"({"androidAppToken": "x"})", "adjust.iosAppToken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjust);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "ThirdPartySdkSettings.json") << R"({"adjust": )" << c.adjust << "}";
        // Each round reuses the same file name, and a cached copy would hide the new content.
        resources.ClearCache();
        try {
            ThirdPartySdkSettings::Load();
            ADD_FAILURE() << "expected a content error";
        } catch (const engine::resources::ContentError& error) {
            EXPECT_EQ(error.field(), c.field);
        }
    }
    resources.setContentDir(original);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace clackway
