// The stored level progress record.
#include "fuzz/FuzzReaders.h"
#include "game/progression/LevelProgressSaveData.h"

// Once saved, the record must give non-empty bytes, and those must reload without being set aside.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzSaveRecord<clackway::LevelProgressSaveData>(
        std::string(clackway::LevelProgressSaveData::KEY) + ".json", data, size);
}
