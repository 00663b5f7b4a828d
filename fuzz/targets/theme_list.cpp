// The theme list.
#include "fuzz/FuzzReaders.h"
#include "game/levels/LevelThemeMastersAsset.h"

// Returning 0 even for a refused list lets libFuzzer keep the input in its corpus when it reaches
// new code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "themes/LevelThemeMasters", data, size,
        [](engine::resources::Resources& resources) { (void)clackway::LevelThemeMastersAsset::Load(resources); });
}
