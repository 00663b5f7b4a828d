// The stored settings file, read as the application's install version does at start-up.
#include "engine/save/StoredSettings.h"
#include "fuzz/FuzzReaders.h"
#include "game/progression/ApplicationSaveData.h"

namespace {

// The stored settings in the shape of a save record.
struct StoredSettingsRecord {
    static engine::save::StoredSettings& Instance() {
        (void)clackway::ApplicationSaveData::Instance().installVersion();
        return engine::save::StoredSettings::Instance();
    }
    static void ResetInstanceForTests() {
        clackway::ApplicationSaveData::ResetInstanceForTests();
        engine::save::StoredSettings::ResetInstance();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzSaveRecord<StoredSettingsRecord>(engine::save::StoredSettings::FILE_NAME, data, size);
}
