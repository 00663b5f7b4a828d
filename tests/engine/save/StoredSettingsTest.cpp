/*
 * Checks a store of text settings that reads its file when constructed, changes only memory on
 * SetString and DeleteKey, and writes back on Save. Tests open a second StoredSettings on the same
 * file to see what really reached the disk. A file that is damaged as a whole leaves an empty
 * store, while a single bad value costs only itself; both keep a copy of the original text aside.
 * The last test covers the shared instance, which is reset after the data folder changes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ErrorLogged.h"
#include "TempFolder.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/save/DataFolder.h"
#include "engine/save/StoredSettings.h"

namespace engine::save {
namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // The last test relies on this being the name the shared instance uses inside the data folder.
    std::filesystem::path file() const { return _folder.path() / "settings.json"; }

    test::TempFolder _folder;
};

TEST_F(StoredSettingsTest, ValuesSurviveOnlyOnceSaved) {
    StoredSettings settings(file());
    EXPECT_FALSE(settings.HasKey("velorinkit_install_version"));
    EXPECT_EQ(settings.GetString("velorinkit_install_version"), "");
    EXPECT_EQ(settings.GetString("velorinkit_install_version", "none"), "none");

    settings.SetString("velorinkit_install_version", "1.0.3");
    settings.SetString("quote \"and\" newline\n", "ünï \t");
    settings.SetString("gone", "x");
    settings.DeleteKey("gone");
    settings.DeleteKey("never there");
    EXPECT_EQ(settings.GetString("velorinkit_install_version"), "1.0.3");
    // A second store reads the file afresh, and nothing has been saved yet.
    EXPECT_FALSE(StoredSettings(file()).HasKey("velorinkit_install_version"));

    ASSERT_TRUE(settings.Save());
    StoredSettings reread(file());
    EXPECT_EQ(reread.GetString("velorinkit_install_version"), "1.0.3");
    EXPECT_EQ(reread.GetString("quote \"and\" newline\n"), "ünï \t");
    EXPECT_FALSE(reread.HasKey("gone"));

    // A deletion, too, has to go through Save to reach the file; the other key must survive the
    // rewrite.
    reread.DeleteKey("velorinkit_install_version");
    ASSERT_TRUE(reread.Save());
    EXPECT_FALSE(StoredSettings(file()).HasKey("velorinkit_install_version"));
    EXPECT_TRUE(StoredSettings(file()).HasKey("quote \"and\" newline\n"));
}

TEST_F(StoredSettingsTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The three fail at different depths: the text does not parse, the root is not an object, and
    // no member holds a string, so nothing can be kept.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "{\"velorinkit_install_version\": \"1."},
        {"array", "[\"1.0\"]"},
        {"non-text value", "{\"b\": 3, \"velorinkit_install_version\": [1]}"},
    };
    int n = 0;
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        ++n;
        std::ofstream(file(), std::ios::binary) << text;
        LogCapture log;
        StoredSettings settings(file());
        EXPECT_FALSE(settings.HasKey("a"));
        EXPECT_FALSE(settings.HasKey("velorinkit_install_version"));
        EXPECT_TRUE(test::ErrorLogged(log, {file().string()}));

        const auto aside = _folder.path() / ("settings.json.corrupt-" + std::to_string(n));
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

        settings.SetString("a", "fresh");
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(StoredSettings(file()).GetString("a"), "fresh");
    }
}

TEST_F(StoredSettingsTest, ValueOfTheWrongTypeCostsOnlyThatSetting) {
    const std::string text = "{\"a\": \"ok\", \"b\": 3, \"c\": \"kept\"}";
    std::ofstream(file(), std::ios::binary) << text;
    LogCapture log;
    StoredSettings settings(file());
    EXPECT_EQ(settings.GetString("a"), "ok");
    EXPECT_EQ(settings.GetString("c"), "kept");
    EXPECT_FALSE(settings.HasKey("b"));
    EXPECT_TRUE(test::ErrorLogged(log, {file().string(), "'b'"}));

    // The copy must hold the full original, the dropped b included.
    std::ifstream in(_folder.path() / "settings.json.corrupt-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(file()).GetString("c"), "kept");
}

TEST_F(StoredSettingsTest, TextThatCannotBeStoredIsRejected) {
    StoredSettings settings(file());
    // The first byte announces a two-byte UTF-8 character, but the second is not a continuation
    // byte.
    const std::string invalid = "\xc3\x28";
    try {
        settings.SetString("k", invalid);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.paramName(), "value");
    }
    EXPECT_THROW(settings.SetString(invalid, "v"), ArgumentError);
    EXPECT_FALSE(settings.HasKey("k"));
    // A rejected call must leave nothing behind that would make a later Save fail.
    EXPECT_TRUE(settings.Save());
}

TEST_F(StoredSettingsTest, InstanceUsesTheDataFolderUntilReset) {
    DataFolder::Set(_folder.path());
    // Follows Set, so that an instance left over from other tests cannot keep using an earlier
    // folder.
    StoredSettings::ResetInstance();
    StoredSettings& shared = StoredSettings::Instance();
    EXPECT_EQ(&shared, &StoredSettings::Instance());
    shared.SetString("velorinkit_install_version", "2.0");
    ASSERT_TRUE(shared.Save());
    EXPECT_EQ(StoredSettings(file()).GetString("velorinkit_install_version"), "2.0");

    StoredSettings::ResetInstance();
    EXPECT_EQ(StoredSettings::Instance().GetString("velorinkit_install_version"), "2.0");
    // Drops the instance before the fixture deletes the folder it was reading from.
    StoredSettings::ResetInstance();
}

}  // namespace
}  // namespace engine::save
