/*
 * Checks how the install version moves between a text cached in the save data object and a key in
 * the stored settings. Setting it writes both, a second attempt leaves both alone and logs a
 * warning, and a reset removes only the key. Because reads prefer the cached text, the order of
 * reading, writing and resetting decides what each test sees.
 */
#include <gtest/gtest.h>

#include "SaveFolderFixture.h"
#include "engine/save/StoredSettings.h"
#include "game/progression/ApplicationSaveData.h"
#include "game/services/NativeUtils.h"

namespace clackway {
namespace {

class ApplicationSaveDataTest : public testing::SaveFolderFixture {};

TEST_F(ApplicationSaveDataTest, FirstStartStoresTheApplicationVersionAtOnce) {
    ApplicationSaveData& data = ApplicationSaveData::Instance();
    EXPECT_EQ(&data, &ApplicationSaveData::Instance());
    EXPECT_EQ(data.installVersion(), "");
    data.SetInstallVersion();
    EXPECT_EQ(data.installVersion(), NativeUtils::GetVersion());

    // Written to storage, not only to the in-memory settings.
    SaveDataInstances::ResetAllForTests();
    // The instances were dropped just before, so these checks fetch them again through Instance()
    // instead of using the earlier reference.
    EXPECT_EQ(engine::save::StoredSettings::Instance().GetString(ApplicationSaveData::INSTALL_VERSION_KEY),
              NativeUtils::GetVersion());
    EXPECT_EQ(ApplicationSaveData::Instance().installVersion(), NativeUtils::GetVersion());
}

TEST_F(ApplicationSaveDataTest, SecondSetOnlyWarns) {
    auto& settings = engine::save::StoredSettings::Instance();
    // Storing the key directly stands for a version set in an earlier run, before the save data
    // has cached anything.
    settings.SetString(ApplicationSaveData::INSTALL_VERSION_KEY, "0.9.0");
    // The capture has to exist before the call whose warning it is to record.
    engine::LogCapture log;
    ApplicationSaveData::Instance().SetInstallVersion();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "installVersion is already set: 0.9.0"));
    EXPECT_EQ(ApplicationSaveData::Instance().installVersion(), "0.9.0");
    EXPECT_EQ(settings.GetString(ApplicationSaveData::INSTALL_VERSION_KEY), "0.9.0");
}

TEST_F(ApplicationSaveDataTest, ResetDeletesTheKeyButKeepsTheCachedText) {
    auto& settings = engine::save::StoredSettings::Instance();
    settings.SetString(ApplicationSaveData::INSTALL_VERSION_KEY, "0.9.0");
    ApplicationSaveData& data = ApplicationSaveData::Instance();
    // This read fills the cache. Without it, the read after Reset would go to the settings, where
    // the key no longer exists.
    EXPECT_EQ(data.installVersion(), "0.9.0");
    data.Reset();
    EXPECT_FALSE(settings.HasKey(ApplicationSaveData::INSTALL_VERSION_KEY));
    EXPECT_EQ(data.installVersion(), "0.9.0");
}

TEST_F(ApplicationSaveDataTest, EmptyCacheRereadsTheStoredSettings) {
    ApplicationSaveData& data = ApplicationSaveData::Instance();
    // A read that finds nothing must not be remembered as the answer, or the value stored next
    // would stay unseen.
    EXPECT_EQ(data.installVersion(), "");
    engine::save::StoredSettings::Instance().SetString(ApplicationSaveData::INSTALL_VERSION_KEY, "1.2.3");
    EXPECT_EQ(data.installVersion(), "1.2.3");
}

}  // namespace
}  // namespace clackway
