// The stored skin-point gauge record.
#include "fuzz/FuzzReaders.h"
#include "game/progression/SkinPointSaveData.h"

// Resetting the instance before loading makes the gauge come from this input, not the previous
// one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzSaveRecord<clackway::SkinPointSaveData>(
        std::string(clackway::SkinPointSaveData::KEY) + ".json", data, size);
}
