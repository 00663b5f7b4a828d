// A level set, with the levels it lists.
#include "fuzz/FuzzReaders.h"
#include "game/levels/LevelMastersAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "levels/LevelMasters01", data, size, [](engine::resources::Resources& resources) {
            (void)clackway::LevelMastersAsset::Load(resources, "levels/LevelMasters01").GetMasters();
        });
}
