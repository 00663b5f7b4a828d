// The stored coin balance record.
#include "fuzz/FuzzReaders.h"
#include "game/progression/CoinBalanceSaveData.h"

// The name built here is both where the input is written and where the saved record is read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzSaveRecord<clackway::CoinBalanceSaveData>(
        std::string(clackway::CoinBalanceSaveData::KEY) + ".json", data, size);
}
