// The stored skin ownership record.
#include "fuzz/FuzzReaders.h"
#include "game/progression/SkinSaveData.h"

// FuzzSaveRecord is instantiated per record type, so its static path and its table of checked
// records belong to SkinSaveData alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzSaveRecord<clackway::SkinSaveData>(std::string(clackway::SkinSaveData::KEY) + ".json",
                                                                  data, size);
}
