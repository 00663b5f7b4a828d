// The stage palette every stage takes its materials from.
#include "fuzz/FuzzReaders.h"
#include "game/levels/StageMaterials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "stages/StageMaterials", data, size,
        [](engine::resources::Resources& resources) { (void)clackway::StageMaterials::Load(resources); });
}
