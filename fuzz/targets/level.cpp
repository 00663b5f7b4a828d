// One level asset.
#include "fuzz/FuzzReaders.h"
#include "game/levels/LevelMasterAsset.h"

// The path is written twice and must match: FuzzContentFile overwrites that file, and the lambda
// has to load the same one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "levels/set01/Level01", data, size, [](engine::resources::Resources& resources) {
            (void)clackway::LevelMasterAsset::Load(resources, "levels/set01/Level01");
        });
}
